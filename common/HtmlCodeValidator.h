#pragma once

#include "common/CssColor.h"

#include <QString>
#include <QValidator>

class QLineEdit;

// Keeps the HTML code box to what EditedHtmlBoxText allows: refused keys never reach the text, so
// the box's change handler sees only hex digits. Installed on the box, which it watches for the
// text before each edit. A refused paste (an edit that brings in more than one character) is told
// by Refused; a single wrong key is only kept out, as it always was.
class HtmlCodeValidator final : public QValidator {
    Q_OBJECT

public:
    explicit HtmlCodeValidator(QLineEdit* box);
    State validate(QString& input, int& pos) const override;

signals:
    void Refused(csscolor::Refusal why);

private:
    QString m_before; // the box's text as the last change left it
};
