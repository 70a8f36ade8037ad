// Help files of any bytes: the reader never crashes, never runs out of stack, and a book it
// accepts leads only to topics it holds. Inputs may describe files up to the size limit made of
// long repeats (see FuzzExpand.h): deep nesting, many attributes, entities used many times.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzExpand.h"
#include "platform/help/HelpBook.h"
#include "platform/help/HelpViewer.h"

namespace {

using platform::help::Book;
using platform::help::ContentsEntry;

void checkContents(const std::vector<ContentsEntry>& entries, const Book& book, int depth) {
    FUZZ_CHECK(depth <= 32);
    for (const ContentsEntry& e : entries) {
        if (e.topic.isEmpty()) {
            FUZZ_CHECK(!e.children.empty());
            checkContents(e.children, book, depth + 1);
        } else {
            FUZZ_CHECK(book.topic(e.topic) != nullptr);
            FUZZ_CHECK(e.children.empty());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = ExpandRepeats(data, size, 16 * 1024 * 1024);
    const platform::help::LoadResult r = platform::help::parse(bytes);
    if (const auto* error = std::get_if<platform::help::BookError>(&r)) {
        FUZZ_CHECK(bool(*error));
        return 0;
    }
    const auto& parsed = std::get<std::unique_ptr<Book>>(r);
    FUZZ_CHECK(parsed != nullptr);
    const Book& book = *parsed;
    FUZZ_CHECK(!book.topics().empty());
    FUZZ_CHECK(book.topic(book.home) != nullptr);
    for (const platform::help::Topic& t : book.topics()) {
        FUZZ_CHECK(book.topic(t.id) == &t);
        if (t.context != 0) FUZZ_CHECK(book.topicByContext(t.context)->context == t.context);
    }
    for (const platform::help::Keyword& k : book.keywords) {
        FUZZ_CHECK(!k.topics.empty());
        for (const QString& id : k.topics)
            FUZZ_CHECK(book.topic(id) != nullptr);
    }
    checkContents(book.contents, book, 1);
    return 0;
}
