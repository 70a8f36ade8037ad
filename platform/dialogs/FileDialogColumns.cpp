#include "platform/dialogs/FileDialogColumns.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

enum Column { kName, kSize, kType, kDate };

// The file list writes dates and sizes in the system's locale; the program shows them in its own.
class LocaleColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kDate)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (index.column() == kSize && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

int widest(const QFontMetrics& fm, std::initializer_list<QString> texts) {
    int w = 0;
    for (const QString& t : texts)
        w = std::max(w, fm.horizontalAdvance(t));
    return w;
}

} // namespace

void ShowFileListInProgramLocale(QFileDialog& dialog) {
    dialog.setProxyModel(new LocaleColumns(&dialog));
}

QSize FitFileDialogColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return dialog.sizeHint();
    QHeaderView* header = view->header();
    const QFontMetrics fm(view->font());
    // Room for the cell's margins and the header's sort arrow.
    const int pad = 2 * fm.horizontalAdvance(QLatin1Char('M')) +
                    view->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    // The widest date and time has two-digit parts everywhere; the model writes it in the
    // system's locale, the rest of the program in its own.
    const QDateTime late(QDate(2026, 12, 28), QTime(23, 58, 58));
    const int date = widest(fm, {QLocale::system().toString(late, QLocale::ShortFormat),
                                 QLocale().toString(late, QLocale::ShortFormat)});
    const int size = widest(
        fm, {QLocale::system().formattedDataSize(999999), QLocale().formattedDataSize(999999)});
    const auto typeText = [](const char* text) {
        return QCoreApplication::translate("QAbstractFileIconProvider", text);
    };
    const int type = widest(
        fm, {typeText("Folder"), typeText("File"), typeText("%1 File").arg(QStringLiteral("hlm"))});
    const std::pair<Column, int> contents[] = {{kSize, size}, {kType, type}, {kDate, date}};
    for (const auto& [column, text] : contents)
        if (column < header->count())
            header->resizeSection(column, std::max(header->sectionSizeHint(column), text + pad));
    if (header->count() > kName)
        header->resizeSection(kName,
                              std::max(header->sectionSize(kName), 20 * fm.averageCharWidth()));

    int columns = 0;
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i)) columns += header->sectionSize(i);
    const int needed =
        columns + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth();
    // The dialog's own size leaves its list at about the list's own wish; it grows by what the
    // columns need beyond that.
    const QSize hint = dialog.sizeHint();
    return QSize(hint.width() + std::max(0, needed - view->sizeHint().width()), hint.height());
}

} // namespace platform
