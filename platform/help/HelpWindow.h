#pragma once

#include "platform/help/HelpBook.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

// The viewer's window: contents and keyword index on the left, the topic on the right.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // The size a viewer opens at.
    static constexpr QSize kViewerSize{840, 560};

    // The one open viewer, if any.
    static HelpWindow* instance();
    // The one viewer, created on first need.
    static HelpWindow* obtain();

    QString file() const { return m_path; }
    // The bytes the book was read from, to tell whether the file changed since.
    const QByteArray& source() const { return m_source; }
    void setBook(const QString& path, const QByteArray& source, std::unique_ptr<help::Book> book);
    const help::Book* book() const { return m_book.get(); }

    void showContents();
    // The index with the keyword in its search field; an exact match shows its first topic.
    void showIndex(const QString& keyword);
    bool showTopic(const QString& id);

    QString currentTopic() const;
    bool indexShown() const;
    QString searchText() const;
    QString selectedKeyword() const;
    QTextBrowser* browser() const { return m_browser; }
    QLineEdit* searchField() const { return m_search; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit HelpWindow();
    void fillContents();
    void fillIndex();
    void selectNearestKeyword(const QString& typed);
    void keywordChosen(int row);
    void updateTopicList();
    void openLink(const QUrl& url);

    QString m_path;
    QByteArray m_source;
    std::unique_ptr<help::Book> m_book;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_keywords = nullptr;
    QListWidget* m_topicList = nullptr;
    QPushButton* m_showButton = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    QTextBrowser* m_browser = nullptr;
};

} // namespace platform
