// The help names what the program offers: every entry of the window's menus and the grid's pop-up
// with its access key and shortcuts, and every key the program writes to its settings file, in the
// table of that key's section; the manual page lists the menus too. Both lists are read from the
// running window, so an entry or a key added to the program without a word in the help fails here
// by name.
#include "TestFolder.h"
#include "contrast/frmContrast.h"
#include "platform/grid/FlexGrid.h"
#include "platform/help/HelpViewer.h"
#include "platform/help/HelpWindow.h"
#include "support/HelpParse.h"
#include "support/MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<platform::help::Book> readHelp() {
    const QString path = QStringLiteral(HUELOOM_SOURCE_DIR "/resources/help/Hueloom.xml");
    const platform::help::ReadResult read = platform::help::read(path);
    if (read.error) return nullptr;
    return ParseHelp(read.data).book;
}

// The text a reader sees of some HTML: no tags, entities decoded, blanks as single spaces.
QString plainText(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified();
}

// The smallest pieces of the help that say one thing: table rows, list items, paragraphs and
// headings of every topic, as plain text.
QStringList helpPieces(const platform::help::Book& book) {
    static const QRegularExpression piece(QStringLiteral("<(tr|li|p|h3)\\b[^>]*>(.*?)</\\1>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList pieces;
    for (const auto& topic : book.topics())
        for (auto m = piece.globalMatch(topic.body); m.hasNext();)
            pieces.append(plainText(m.next().captured(2)));
    return pieces;
}

// A menu text as the menu shows it: "保存(&S)" reads 保存(S), "&&" one "&".
QString shownText(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

struct MenuEntry {
    QString where;   // the path of menus to it, for the failure
    QString caption; // as shown, access key included
    QStringList keys;
};

void collectEntries(const QMenu& menu, const QString& where, std::vector<MenuEntry>& into) {
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator()) continue;
        MenuEntry entry{where, shownText(item->text()), {}};
        for (const QKeySequence& keys : item->shortcuts())
            entry.keys.append(keys.toString(QKeySequence::PortableText));
        into.push_back(entry);
        if (const QMenu* sub = item->menu())
            collectEntries(*sub, where + QStringLiteral(" > ") + entry.caption, into);
    }
}

class HelpNames : public ::testing::Test {
protected:
    void SetUp() override {
        book = readHelp();
        ASSERT_TRUE(book);
        pieces = helpPieces(*book);
        form = std::make_unique<frmHueloom>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The entries of the grid's pop-up menu over a cell that the Edit menu does not hold.
    std::vector<MenuEntry> popUpEntries() {
        platform::FlexGrid& grid = *probe(*form).flxColor;
        const QPoint at = grid.cellRect(2, 3).center();
        QCursor::setPos(grid.mapToGlobal(at));
        std::vector<MenuEntry> entries;
        QTimer::singleShot(0, form.get(), [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                collectEntries(*menu, QStringLiteral("パレットの右クリック メニュー"), entries);
                menu->close();
            }
        });
        QTest::mousePress(&grid, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(&grid, Qt::RightButton, Qt::NoModifier, at);
        const QList<QAction*> edits = probe(*form).mnuEdits->actions();
        std::erase_if(entries, [&](const MenuEntry& e) {
            return std::any_of(edits.begin(), edits.end(),
                               [&](const QAction* a) { return shownText(a->text()) == e.caption; });
        });
        return entries;
    }

    // Every menu of the menu bar with its Alt key, their entries and sub-menus, and the pop-up's
    // own entries.
    std::vector<MenuEntry> menuEntries() {
        std::vector<MenuEntry> entries;
        for (const QAction* title : form->menuBar()->actions()) {
            const QString text = title->text();
            const qsizetype mark = text.indexOf(u'&');
            EXPECT_GE(mark, 0) << text.toStdString() << " has no access key";
            entries.push_back({QStringLiteral("メニュー バー"),
                               shownText(text),
                               {QStringLiteral("Alt+") + text.at(mark + 1).toUpper()}});
            collectEntries(*title->menu(), shownText(text), entries);
        }
        const std::vector<MenuEntry> popUp = popUpEntries();
        EXPECT_FALSE(popUp.empty()) << "the pop-up menu was not seen";
        entries.insert(entries.end(), popUp.begin(), popUp.end());
        return entries;
    }
    // Each entry's caption and all its keys in one of the pieces of text.
    static void expectEachNamed(const std::vector<MenuEntry>& entries, const QStringList& pieces,
                                const char* where, const char* piece) {
        for (const MenuEntry& e : entries) {
            const bool named = std::any_of(pieces.begin(), pieces.end(), [&](const QString& p) {
                return p.contains(e.caption) &&
                       std::all_of(e.keys.begin(), e.keys.end(),
                                   [&](const QString& key) { return p.contains(key); });
            });
            EXPECT_TRUE(named) << where << " does not name " << e.where.toStdString() << " > "
                               << e.caption.toStdString()
                               << (e.keys.isEmpty() ? QString()
                                                    : u' ' + e.keys.join(QStringLiteral(", ")))
                                      .toStdString()
                               << " (together in one " << piece << ")";
        }
    }

    TestFolder folder;
    std::unique_ptr<platform::help::Book> book;
    QStringList pieces;
    std::unique_ptr<frmHueloom> form;
};

// Each menu with its Alt key, and each entry with all its shortcuts, named together in one row,
// item or paragraph of the help.
TEST_F(HelpNames, EveryMenuEntryAndItsKeys) {
    expectEachNamed(menuEntries(), pieces, "the help", "row, item or paragraph");
}

// The manual page lists the menus for a reader of English who meets the Japanese window: each
// entry as the menu shows it, with its keys, on one line of the page.
TEST_F(HelpNames, TheManualPageListsEveryMenuEntry) {
    QFile page(QStringLiteral(HUELOOM_SOURCE_DIR "/packaging/hueloom.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(page.readAll()).split(u'\n');
    expectEachNamed(menuEntries(), lines, "the manual page", "line");
}

// The keys the help viewer closes with, as the viewer has them, named together in the help.
TEST_F(HelpNames, TheHelpViewersOwnKeys) {
    ASSERT_EQ(platform::WinHelpA(0, HUELOOM_SOURCE_DIR "/resources/help/Hueloom.xml",
                                 platform::HELP_CONTENTS, 0),
              1);
    QPointer<platform::HelpWindow> viewer = platform::HelpWindow::instance();
    ASSERT_TRUE(viewer);
    MenuEntry closing{QStringLiteral("ヘルプ ウィンドウ"), QStringLiteral("ヘルプ ウィンドウ"), {}};
    for (const QShortcut* shortcut : viewer->findChildren<QShortcut*>())
        closing.keys.append(shortcut->key().toString(QKeySequence::PortableText));
    viewer->close();
    ASSERT_FALSE(closing.keys.isEmpty());
    expectEachNamed({closing}, pieces, "the help", "row, item or paragraph");
}

// A run that sets everything the settings file keeps, then each key the file holds afterwards in
// the settings page's table under the heading of its section.
TEST_F(HelpNames, EverySettingsKeyTheProgramWrites) {
    platform::FlexGrid& grid = *probe(*form).flxColor;
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.cellRect(4, 2).center());
    for (int i = 0; i < 35; ++i)
        QTest::keyClick(&grid, Qt::Key_Right); // the current cell and the grid's scrolling
    probe(*form).mnuVision()[1]->trigger();
    probe(*form).mnuContrast()->trigger();
    frmContrast* contrast = probe(*form).contrast();
    ASSERT_TRUE(contrast && QTest::qWaitForWindowExposed(contrast));
    auto* reference = contrast->findChild<QLineEdit*>(QStringLiteral("referenceCode"));
    reference->setFocus();
    reference->selectAll();
    QTest::keyClicks(reference, QStringLiteral("#336699"));
    QTest::keyClick(reference, Qt::Key_Return);
    ASSERT_TRUE(form->Unload());

    QFile file(folder.file(QStringLiteral("hueloom.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::pair<QString, QString>> written; // section, key
    QString section;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(u'='))
            written.emplace_back(section, line.section(u'=', 0, 0));
    }
    ASSERT_FALSE(written.empty());

    const platform::help::Topic* page = book->topic(QStringLiteral("settings"));
    ASSERT_TRUE(page);
    static const QRegularExpression heading(QStringLiteral("<h3\\b[^>]*>(.*?)</h3>"));
    static const QRegularExpression firstCell(QStringLiteral("<tr>\\s*<td>(.*?)</td>"));
    for (const auto& [sectionName, key] : written) {
        // The part of the page from the heading that names the section to the next heading.
        QString part;
        for (auto h = heading.globalMatch(page->body); h.hasNext();) {
            const QRegularExpressionMatch m = h.next();
            if (!plainText(m.captured(1)).contains(u'[' + sectionName + u']')) continue;
            const qsizetype next = page->body.indexOf(QStringLiteral("<h3"), m.capturedEnd());
            part = page->body.mid(m.capturedEnd(), next < 0 ? -1 : next - m.capturedEnd());
        }
        bool listed = false;
        for (auto c = firstCell.globalMatch(part); c.hasNext() && !listed;)
            listed = plainText(c.next().captured(1)) == key;
        EXPECT_TRUE(listed) << "the settings page does not list [" << sectionName.toStdString()
                            << "] " << key.toStdString()
                            << (part.isEmpty() ? " (no heading names the section)" : "");
    }
}

} // namespace
