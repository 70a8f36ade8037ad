/*
 * Builds the help window and shows one book in it as a contents tree, a keyword index and a topic
 * page. Tree and index choices go through showTopic(), which sets a help: address on the browser;
 * the browser then calls back into loadResource(), which looks the id up in the book and composes
 * the page. Links in a page take the same road through openLink(). List and tree items carry topic
 * ids as their data, and a row of the keyword list is also the index into the book's keywords.
 * setBook() must come before showContents() or showIndex(), which use the book unchecked.
 */
#include "platform/help/HelpWindow.h"

#include <QApplication>
#include <QCollator>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace platform {

namespace {

const QString kScheme = QStringLiteral("help");

// The id "intro" becomes help:/intro, and topicOf() takes the slash off again. The slash makes the
// path absolute, so a relative link "other" on that page resolves to help:/other.
QUrl topicUrl(const QString& id) {
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(u'/' + id);
    return url;
}

// An address of another scheme gives an empty id.
QString topicOf(const QUrl& url) {
    return url.scheme() == kScheme ? url.path().mid(1) : QString();
}

// Shows topics of the book and the program's own pictures; nothing else is ever fetched.
class TopicBrowser final : public QTextBrowser {
public:
    TopicBrowser(const HelpWindow* window, QWidget* parent)
        : QTextBrowser(parent), m_window(window) {}

    QVariant loadResource(int type, const QUrl& url) override {
        if (type == QTextDocument::HtmlResource) {
            const QString id = topicOf(url);
            const help::Book* book = m_window->book();
            const help::Topic* topic = book ? book->topic(id) : nullptr;
            if (!topic)
                return HelpWindow::tr("<p>トピック「%1」はこのヘルプ ファイルにありません。</p>")
                    .arg(id.toHtmlEscaped());
            // The title is plain text and must be escaped; the body is already markup and goes in
            // as it is.
            return QStringLiteral("<h2>%1</h2>\n%2").arg(topic->title.toHtmlEscaped(), topic->body);
        }
        if (type == QTextDocument::ImageResource && url.scheme() == u"qrc")
            return picture(u':' + url.path());
        // The base class is not asked, because it would go on to look for the address among local
        // files.
        return {};
    }

private:
    QImage picture(const QString& resource) const {
        if (!resource.endsWith(u".svg", Qt::CaseInsensitive)) return QImage(resource);
        QSvgRenderer renderer(resource);
        if (!renderer.isValid()) return {};
        // Drawn at the screen's pixel density so icons stay sharp on HiDPI screens.
        const qreal dpr = devicePixelRatioF();
        // At a ratio of 2 a 24 x 24 drawing gets 48 x 48 pixels; the ratio set on the image below
        // makes it still take up 24 x 24 in the page.
        QImage image(renderer.defaultSize() * dpr, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the drawing need not cover them all.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        image.setDevicePixelRatio(dpr);
        return image;
    }

    const HelpWindow* m_window;
};

// The window deletes itself when closed, which sets this pointer to null; instance() then reports
// no viewer and obtain() builds a new one.
QPointer<HelpWindow> s_window;

} // namespace

HelpWindow* HelpWindow::instance() {
    return s_window.data();
}

HelpWindow* HelpWindow::obtain() {
    if (!s_window) {
        s_window = new HelpWindow();
        static bool cleanupHooked = false;
        // Hooked once for the whole run, however many windows come and go: the handler deletes
        // whichever window exists at quitting, while the application object is still there. With
        // none open it deletes null, which does nothing.
        if (!cleanupHooked) {
            cleanupHooked = true;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                             [] { delete s_window.data(); });
        }
    }
    return s_window.data();
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window must not keep the program running once its main window is gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HelpWindow"));
    resize(kViewerSize);

    m_tabs = new QTabWidget;
    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(true);
    m_tabs->addTab(m_contents, tr("目次(&C)"));

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* searchLabel = new QLabel(tr("キーワードの最初の数文字を入力してください(&W):"));
    searchLabel->setWordWrap(true);
    m_search = new QLineEdit;
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    m_keywords = new QListWidget;
    auto* topicsLabel = new QLabel(tr("該当するトピック(&T):"));
    m_topicList = new QListWidget;
    m_topicList->setMaximumHeight(110);
    topicsLabel->setBuddy(m_topicList);
    m_showButton = new QPushButton(tr("表示(&D)"));
    indexLayout->addWidget(searchLabel);
    indexLayout->addWidget(m_search);
    indexLayout->addWidget(m_keywords, 1);
    indexLayout->addWidget(topicsLabel);
    indexLayout->addWidget(m_topicList);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_showButton);
    indexLayout->addLayout(buttonRow);
    m_tabs->addTab(indexPage, tr("キーワード(&I)"));

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* nav = new QHBoxLayout;
    m_back = new QPushButton(tr("戻る(&B)"));
    m_forward = new QPushButton(tr("進む(&N)"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    nav->addWidget(m_back);
    nav->addWidget(m_forward);
    nav->addStretch();
    // Created without a parent; adding it to the layout below gives it one, and with that an
    // owner.
    m_browser = new TopicBrowser(this, nullptr);
    // With this off, a click on a link only emits anchorClicked, and openLink() decides whether to
    // follow it.
    m_browser->setOpenLinks(false);
    m_browser->document()->setDefaultStyleSheet(
        QStringLiteral("h2 { color: #1b3661; } h3 { color: #1b3661; } kbd { font-weight: bold; }"
                       "table { border-collapse: collapse; } td, th { padding: 3px 8px; }"));
    rightLayout->addLayout(nav);
    rightLayout->addWidget(m_browser, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 540});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);

    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showTopic(item->data(0, Qt::UserRole).toString()); });
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString id = item->data(0, Qt::UserRole).toString();
        if (!id.isEmpty()) showTopic(id);
    });
    // textEdited comes from the user's typing only, not from setText() or clear(). So showIndex()
    // has to call selectNearestKeyword() itself, and emptying the field in fillIndex() moves no
    // selection.
    connect(m_search, &QLineEdit::textEdited, this, &HelpWindow::selectNearestKeyword);
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { keywordChosen(m_keywords->currentRow()); });
    // Whatever moves the current row, be it typing, arrow keys, the mouse or code, refreshes the
    // topic list through this one signal.
    connect(m_keywords, &QListWidget::currentRowChanged, this, &HelpWindow::updateTopicList);
    connect(m_keywords, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { keywordChosen(m_keywords->row(item)); });
    connect(m_topicList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toString()); });
    connect(m_showButton, &QPushButton::clicked, this, [this] {
        if (m_topicList->hasFocus() && m_topicList->currentItem())
            showTopic(m_topicList->currentItem()->data(Qt::UserRole).toString());
        else
            keywordChosen(m_keywords->currentRow());
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::openLink);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    m_search->installEventFilter(this);

    // Esc and Ctrl+W close the viewer, wherever the focus is in it.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

void HelpWindow::setBook(const QString& path, const QByteArray& source,
                         std::unique_ptr<help::Book> book) {
    m_path = path;
    m_source = source;
    // The former book is freed here, so a Topic or Keyword pointer taken from it earlier must not
    // be used past this line. The lists hold copies of its texts and ids until they are refilled
    // below.
    m_book = std::move(book);
    setWindowTitle(m_book->title);
    // Addresses in the history name topics of the former book and would be looked up in the new
    // one.
    m_browser->clearHistory();
    m_browser->clear();
    fillContents();
    fillIndex();
}

void HelpWindow::fillContents() {
    m_contents->clear();
    // A std::function, because a lambda has no name by which to call itself. A null parent makes
    // top-level items; children are added under the item just made, in the book's order.
    std::function<void(const std::vector<help::ContentsEntry>&, QTreeWidgetItem*)> add =
        [&](const std::vector<help::ContentsEntry>& entries, QTreeWidgetItem* parent) {
            for (const help::ContentsEntry& e : entries) {
                auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
                item->setText(0, e.title);
                item->setData(0, Qt::UserRole, e.topic);
                add(e.children, item);
            }
        };
    add(m_book->contents, nullptr);
    m_contents->expandAll();
}

void HelpWindow::fillIndex() {
    m_keywords->clear();
    // Rows are added in the book's order and must stay in it: the other methods use a row number
    // directly as an index into m_book->keywords.
    for (const help::Keyword& k : m_book->keywords)
        m_keywords->addItem(k.text);
    m_search->clear();
    if (m_keywords->count() > 0) m_keywords->setCurrentRow(0);
    // Called outright, so that the topic list is right even when the lines above changed no row,
    // as with a book that has no keywords.
    updateTopicList();
}

void HelpWindow::showContents() {
    // Tab 0 is the contents and tab 1 the index, by the order of the addTab() calls in the
    // constructor; indexShown() depends on it too.
    m_tabs->setCurrentIndex(0);
    showTopic(m_book->home);
    m_contents->setFocus();
}

void HelpWindow::showIndex(const QString& keyword) {
    m_tabs->setCurrentIndex(1);
    m_search->setText(keyword);
    selectNearestKeyword(keyword);
    // With all the text selected, the next key typed replaces the keyword the caller gave.
    m_search->selectAll();
    // Must come before keywordChosen() below, which moves the focus on to the topic list when the
    // keyword has several topics.
    m_search->setFocus();
    const QString folded = help::foldForIndex(keyword);
    if (folded.isEmpty()) return;
    const auto& words = m_book->keywords;
    // Only a match of the whole folded keyword opens a topic. A keyword that merely begins with
    // the text was selected above, and the page stays as it is.
    auto exact = std::find_if(words.begin(), words.end(),
                              [&](const help::Keyword& k) { return k.foldedText == folded; });
    if (exact != words.end()) keywordChosen(int(exact - words.begin()));
}

bool HelpWindow::showTopic(const QString& id) {
    // An unknown or empty id changes nothing, which is what lets callers pass an item's data on
    // without looking at it.
    if (!m_book || !m_book->topic(id)) return false;
    m_browser->setSource(topicUrl(id), QTextDocument::HtmlResource);
    // Keep the contents list on the topic shown.
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == id) {
            // Selects the first entry with this id. Setting the current item emits neither
            // itemClicked nor itemActivated, so this does not lead back here. A topic without an
            // entry leaves the selection where it was.
            m_contents->setCurrentItem(*it);
            break;
        }
    }
    return true;
}

QString HelpWindow::currentTopic() const {
    // Read from the browser's address rather than kept in a member, so it also holds after back,
    // forward and followed links.
    return topicOf(m_browser->source());
}
bool HelpWindow::indexShown() const {
    return m_tabs->currentIndex() == 1;
}
QString HelpWindow::searchText() const {
    return m_search->text();
}
QString HelpWindow::selectedKeyword() const {
    const QListWidgetItem* item = m_keywords->currentItem();
    return item ? item->text() : QString();
}

// Moves the list to the entry closest to the typed text without opening a topic. With the sort
// keys file, find and print, "fin" goes to find, "g" matches none and goes to print, the first
// after it, and "z" goes to the last entry. Empty text goes to the first.
void HelpWindow::selectNearestKeyword(const QString& typed) {
    const QString folded = help::foldForIndex(typed);
    const auto& words = m_book->keywords;
    if (words.empty()) return;
    int row = 0;
    if (!folded.isEmpty()) {
        auto startsWith = [&](const help::Keyword& k) {
            // An entry can be found by its sort key or by its text, as the two may begin
            // differently.
            return k.sortKey.startsWith(folded) || k.foldedText.startsWith(folded);
        };
        auto it = std::find_if(words.begin(), words.end(), startsWith);
        if (it == words.end()) {
            // No entry begins so: the first one that would follow the typed text.
            QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
            it = std::find_if(words.begin(), words.end(), [&](const help::Keyword& k) {
                return collator.compare(k.sortKey, folded) > 0;
            });
            // Past every entry: take the last. The list is known not to be empty here, so end() -
            // 1 is valid.
            if (it == words.end()) it = words.end() - 1;
        }
        row = int(it - words.begin());
    }
    m_keywords->setCurrentRow(row);
    // Put at the top of the view so that the entries following it can be seen as well.
    m_keywords->scrollToItem(m_keywords->item(row), QAbstractItemView::PositionAtTop);
}

void HelpWindow::updateTopicList() {
    m_topicList->clear();
    const int row = m_keywords->currentRow();
    // The row is -1 when nothing is selected; the topic list then stays empty.
    if (row < 0 || row >= int(m_book->keywords.size())) return;
    for (const QString& id : m_book->keywords[std::size_t(row)].topics) {
        // Relies on the book holding every topic that its keywords list. Passing the list as
        // parent adds the item to it and makes the list its owner.
        auto* item = new QListWidgetItem(m_book->topic(id)->title, m_topicList);
        item->setData(Qt::UserRole, id);
    }
    m_topicList->setCurrentRow(0);
}

void HelpWindow::keywordChosen(int row) {
    if (row < 0 || row >= int(m_book->keywords.size())) return;
    // The row signal runs updateTopicList() at once, so the topic list belongs to this keyword
    // before it can get the focus below.
    if (m_keywords->currentRow() != row) m_keywords->setCurrentRow(row);
    const help::Keyword& k = m_book->keywords[std::size_t(row)];
    // Relies on each keyword having at least one topic.
    showTopic(k.topics.front());
    // The first topic is shown already; with the focus in the list, the arrow keys reach the
    // others.
    if (k.topics.size() > 1) m_topicList->setFocus();
}

void HelpWindow::openLink(const QUrl& url) {
    // A bare "#part" resolves to the current topic with that fragment. The lookup below uses only
    // the path, while setSource() gets the fragment too and scrolls to it. A link to another
    // scheme or to an unknown topic does nothing.
    const QUrl target = m_browser->source().resolved(url);
    if (target.scheme() == kScheme && m_book->topic(topicOf(target)))
        m_browser->setSource(target, QTextDocument::HtmlResource);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* e) {
    // Up and down in the search field walk the keyword list, as in any index.
    if (watched == m_search && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // Sent straight to the list, so the focus and the cursor stay in the search field and
            // typing can go on; returning true keeps the field from handling the key as well.
            QApplication::sendEvent(m_keywords, e);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace platform
