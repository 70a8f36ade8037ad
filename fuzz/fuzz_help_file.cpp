// Help files of any bytes: the reader never crashes, never runs out of stack, never takes more
// time than the order of what it reads, and a book it accepts leads only to topics it holds. Inputs
// may describe files of megabytes made of long repeats (see FuzzExpand.h): deep nesting, many
// attributes, entities used many times.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzExpand.h"
#include "platform/help/HelpBook.h"
#include "platform/help/HelpViewer.h"

#include <ctime>

namespace {

// Large enough for every shape of file the limits are about (an element of 120,000 attributes is
// 1.3 MB), small enough to be read many times a second.
constexpr qsizetype kMaxInput = 4 * 1024 * 1024;

// The processor time a read may take: far more than a file of that many characters needs, far
// less than a reader that compares or copies more than linearly. A file over it is a finding at
// once, where libFuzzer's timeout would wait seconds for it.
double budgetSeconds(qsizetype characters) {
    return 0.5 + 1.0 * double(characters) / (1024 * 1024);
}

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
    const QByteArray bytes = ExpandRepeats(data, size, kMaxInput);
    const std::clock_t started = std::clock();
    const platform::help::LoadResult r = platform::help::parse(bytes);
    const double seconds = double(std::clock() - started) / CLOCKS_PER_SEC;
    if (const auto* error = std::get_if<platform::help::BookError>(&r)) {
        FUZZ_CHECK(bool(*error));
        // A file that is no help file says why, at a place inside it.
        if (error->reason == platform::help::BookError::Reason::Malformed) {
            const platform::help::TextFault& fault = error->fault;
            FUZZ_CHECK(bool(fault));
            FUZZ_CHECK(fault.line >= 0 && fault.line <= bytes.size() + 1);
            FUZZ_CHECK(fault.column >= 0 && fault.column <= bytes.size() + 1);
            FUZZ_CHECK(fault.line > 0 || fault.column == 0);
        }
        FUZZ_CHECK(seconds <= budgetSeconds(bytes.size()));
        return 0;
    }
    const auto& parsed = std::get<std::unique_ptr<Book>>(r);
    FUZZ_CHECK(parsed != nullptr);
    const Book& book = *parsed;
    // What the entities expanded to counts as read.
    qsizetype characters = bytes.size();
    for (const platform::help::Topic& t : book.topics())
        characters += t.title.size() + t.body.size();
    FUZZ_CHECK(seconds <= budgetSeconds(characters));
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
