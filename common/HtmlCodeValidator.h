#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// Keeps the HTML code box to what EditedHtmlBoxText allows: refused keys never reach the text, so
// the box's change handler sees only hex digits. Installed on the box, which it watches for the
// text before each edit.
class HtmlCodeValidator final : public QValidator {
    Q_OBJECT

public:
    explicit HtmlCodeValidator(QLineEdit* box);
    State validate(QString& input, int& pos) const override;

private:
    QString m_before; // the box's text as the last change left it
};
