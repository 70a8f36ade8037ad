#include "platform/dialogs/FileDialogColumns.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <array>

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

// The least the name column keeps: about twenty characters of a file name.
int nameMinimum(const QTreeView& view) {
    return QFontMetrics(view.font()).horizontalAdvance(QString(20, QLatin1Char('n')));
}

// The detail columns are as wide as the texts of the rows shown (the header follows each folder
// the dialog lists, and each type the list learns late); the name column takes the rest. Where
// the texts leave the name column less than its minimum, the dialog grows by what is missing, as
// far as its screen allows, until the user sizes it.
class ColumnFit final : public QObject {
public:
    // `expected`: how wide each detail column will be once the folder is read, for the first
    // size, before any row is there.
    ColumnFit(QFileDialog& dialog, QTreeView& view, std::array<int, 4> expected)
        : QObject(&dialog), m_dialog(dialog), m_view(view), m_expected(expected) {
        QHeaderView* header = view.header();
        const bool stretch = header->stretchLastSection();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(kName, QHeaderView::Stretch);
        for (Column c : {kSize, kType, kDate})
            if (c < header->count()) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        connect(header, &QHeaderView::sectionResized, this, [this](int column) {
            if (column != kName) widen(false);
        });
        // The dialog keeps its columns for every program of the user's that shows one: they get
        // the widths, not a header they cannot resize.
        connect(&dialog, &QDialog::finished, this, [header, stretch] {
            header->setSectionResizeMode(QHeaderView::Interactive);
            header->setStretchLastSection(stretch);
        });
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Laid out, not yet on the screen: what the dialog adds around the list's columns can be
        // measured, and the first size given before anybody sees it.
        if (watched == &m_dialog && e->type() == QEvent::Show && m_given.isEmpty()) {
            m_around = m_dialog.width() - m_view.width() +
                       m_view.verticalScrollBar()->sizeHint().width() + 2 * m_view.frameWidth();
            m_given = m_dialog.size();
            widen(true);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    void widen(bool expected) {
        // Only the size the dialog was given: one the user chose stays.
        if (m_given.isEmpty() || m_dialog.size() != m_given) return;
        const QHeaderView* header = m_view.header();
        int needed = m_around + nameMinimum(m_view);
        for (int c = kSize; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                needed += std::max(header->sectionSize(c),
                                   expected && c < int(m_expected.size()) ? m_expected[c] : 0);
        const QScreen* screen = m_dialog.screen();
        if (!screen || needed <= m_given.width()) return;
        const QRect area = screen->availableGeometry();
        QRect frame = m_dialog.frameGeometry();
        const int grow = std::min(needed - m_given.width(), area.width() - frame.width());
        if (grow <= 0) return;
        // Wider on both sides, so that it stays centred where it was placed.
        frame.adjust(-grow / 2, 0, grow - grow / 2, 0);
        if (frame.left() < area.left()) frame.moveLeft(area.left());
        if (frame.right() > area.right()) frame.moveRight(area.right());
        m_given = m_dialog.size() + QSize(grow, 0);
        m_dialog.resize(m_given);
        m_dialog.move(frame.topLeft()); // a window's position is its frame's
    }

    QFileDialog& m_dialog;
    QTreeView& m_view;
    std::array<int, 4> m_expected;
    int m_around = 0;
    QSize m_given;
};

} // namespace

void ShowFileListInProgramLocale(QFileDialog& dialog) {
    dialog.setProxyModel(new LocaleColumns(&dialog));
}

QSize FitFileDialogColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return dialog.sizeHint();
    const QFontMetrics fm(view->font());
    // Room for the cell's margins and the header's sort arrow.
    const int pad = 2 * fm.horizontalAdvance(QLatin1Char('M')) +
                    view->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, view->header());
    // Before the folder is read: a date and time with two-digit parts everywhere, a size of six
    // digits, a folder.
    const QDateTime late(QDate(2026, 12, 28), QTime(23, 58, 58));
    std::array<int, 4> expected{};
    expected[kSize] = fm.horizontalAdvance(QLocale().formattedDataSize(999999)) + pad;
    expected[kType] =
        fm.horizontalAdvance(QCoreApplication::translate("QAbstractFileIconProvider", "Folder")) +
        pad;
    expected[kDate] = fm.horizontalAdvance(QLocale().toString(late, QLocale::ShortFormat)) + pad;
    new ColumnFit(dialog, *view, expected);
    // Its own size: it grows as it opens when the columns need more.
    return dialog.sizeHint();
}

} // namespace platform
