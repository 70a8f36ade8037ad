#include "common/HtmlCodeValidator.h"

#include "common/ColorCodes.h"

#include <QLineEdit>
#include <algorithm>

HtmlCodeValidator::HtmlCodeValidator(QLineEdit* box) : QValidator(box), m_before(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
    box->setValidator(this);
}

namespace {
// How many characters an edit brought in: the part of `after` that `before` has neither at its
// start nor at its end. A key brings one; a paste or a drop usually more.
qsizetype inserted(const QString& before, const QString& after) {
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return after.size() - head - tail;
}
} // namespace

QValidator::State HtmlCodeValidator::validate(QString& input, int& pos) const {
    const colorcodes::BoxEdit edit = colorcodes::EditedHtmlBoxText(m_before, input);
    if (!edit.text) {
        // validate() is const for Qt's sake; telling of the refusal changes nothing here.
        if (inserted(m_before, input) > 1)
            emit const_cast<HtmlCodeValidator*>(this)->Refused(edit.refusal);
        return Invalid;
    }
    const QString& kept = *edit.text;
    // An edit that leaves the text as it was (a "#" typed in front) is undone rather than
    // rewritten, so the box reports no change and nothing is painted.
    if (kept == m_before && input != m_before) return Invalid;
    if (kept != input) {
        // The caret keeps its distance from the end: after a dropped "#", after a pasted colour.
        pos = std::clamp(pos - int(input.size() - kept.size()), 0, int(kept.size()));
        input = kept;
    }
    return Acceptable;
}
