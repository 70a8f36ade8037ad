#include "common/HtmlCodeValidator.h"

#include "common/ColorCodes.h"

#include <QLineEdit>
#include <algorithm>

HtmlCodeValidator::HtmlCodeValidator(QLineEdit* box) : QValidator(box), m_before(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
    box->setValidator(this);
}

QValidator::State HtmlCodeValidator::validate(QString& input, int& pos) const {
    const std::optional<QString> kept = colorcodes::EditedHtmlBoxText(m_before, input);
    // An edit that leaves the text as it was (a "#" typed in front) is undone rather than
    // rewritten, so the box reports no change and nothing is painted.
    if (!kept || (*kept == m_before && input != m_before)) return Invalid;
    if (*kept != input) {
        // The caret keeps its distance from the end: after a dropped "#", after a pasted colour.
        pos = std::clamp(pos - int(input.size() - kept->size()), 0, int(kept->size()));
        input = *kept;
    }
    return Acceptable;
}
