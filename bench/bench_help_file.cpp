// Reading help files at the size limit: many topics, and contents nested as deep as allowed,
// against the least any reader can do with the same bytes, one pass of the XML reader over them.
// Parsing grows with the file, not with its square: the topic counts show it.

#include "bench/BenchRatio.h"
#include "platform/help/HelpWindow.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kSizeLimit = 16 * 1024 * 1024;

// Topics with a unique keyword each and one shared by a hundred, a body of a few lines, and
// contents of chapters of a hundred entries.
QByteArray manyTopics(int count) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<helpfile title=\"大きなヘルプ\" "
                     "home=\"t0\">\n<contents>\n";
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) xml += "<chapter title=\"章 " + QByteArray::number(i / 100) + "\">\n";
        xml += "<entry topic=\"t" + QByteArray::number(i) + "\"/>\n";
        if (i % 100 == 99 || i == count - 1) xml += "</chapter>\n";
    }
    xml += "</contents>\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<topic id=\"t" + n + "\" title=\"トピック " + n + "\" context=\"" +
               QByteArray::number(i + 1) + "\">\n<keyword yomi=\"ことば" + n + "\">言葉 " + n +
               "</keyword>\n<keyword>共通 " + QByteArray::number(i / 100) +
               "</keyword>\n<body><![CDATA[<p>色の説明 " + n +
               "。セルを選んでから\nカラーを変えます。</p>\n<p><a href=\"t" +
               QByteArray::number((i + 1) % count) +
               "\">次へ</a></p>\n<pre>SC_001=255\nSC_002=0</pre>\n<p>" +
               QByteArray("詳しい説明。").repeated(20) + "</p>]]></body>\n</topic>\n";
    }
    xml += "</helpfile>\n";
    return xml;
}

// Contents nested 31 chapters deep (the most a help file may), again and again up to the limit.
QByteArray deepContents() {
    const QByteArray branch = QByteArray("<chapter title=\"深い章\">").repeated(31) +
                              "<entry topic=\"a\"/>" + QByteArray("</chapter>").repeated(31) + '\n';
    QByteArray xml = "<helpfile><contents>\n";
    const qsizetype tail = 200;
    xml += branch.repeated((kSizeLimit - xml.size() - tail) / branch.size());
    xml += "</contents><topic id=\"a\" title=\"A\"><body>x</body></topic></helpfile>\n";
    return xml;
}

// The largest topic count whose file stays under the limit.
const QByteArray& largest() {
    static const QByteArray bytes = [] {
        const qsizetype perTopic = manyTopics(1000).size() / 1000;
        int count = int(kSizeLimit / perTopic);
        QByteArray xml = manyTopics(count);
        while (xml.size() > kSizeLimit)
            xml = manyTopics(count -= 100);
        return xml;
    }();
    return bytes;
}

void parseOrFail(benchmark::State& state, const QByteArray& xml) {
    for (auto _ : state) {
        const platform::help::LoadResult r = platform::help::parse(xml);
        const auto* book = std::get_if<std::unique_ptr<platform::help::Book>>(&r);
        if (!book) state.SkipWithError("refused");
        benchmark::DoNotOptimize(book);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_ParseTopics(benchmark::State& state) {
    const QByteArray xml = manyTopics(int(state.range(0)));
    parseOrFail(state, xml);
    state.SetComplexityN(state.range(0));
}

void BM_ParseLargest(benchmark::State& state) {
    parseOrFail(state, largest());
}

void BM_OpenLargest(benchmark::State& state) {
    // What the user waits for: the book read and shown in the viewer's contents and index.
    platform::HelpWindow* window = platform::HelpWindow::obtain();
    for (auto _ : state) {
        platform::help::LoadResult r = platform::help::parse(largest());
        auto* book = std::get_if<std::unique_ptr<platform::help::Book>>(&r);
        if (!book) {
            state.SkipWithError("refused");
            break;
        }
        window->setBook(QStringLiteral("bench.hlp"), largest(), std::move(*book));
        window->showContents();
    }
    state.SetBytesProcessed(state.iterations() * largest().size());
}

// The help file the program ships, as F1 opens it: read, parsed and shown at its contents.
void BM_OpenShippedFile(benchmark::State& state) {
    const QString path = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                         QStringLiteral("/../resources/help/Hueloom.xml");
    platform::HelpWindow* window = platform::HelpWindow::obtain();
    for (auto _ : state) {
        const platform::help::ReadResult read = platform::help::read(path);
        platform::help::LoadResult r = platform::help::parse(read.data);
        auto* book = std::get_if<std::unique_ptr<platform::help::Book>>(&r);
        if (!book) {
            state.SkipWithError("refused");
            break;
        }
        window->setBook(path, read.data, std::move(*book));
        window->showContents();
    }
}

void BM_ParseShippedFile(benchmark::State& state) {
    const QString path = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                         QStringLiteral("/../resources/help/Hueloom.xml");
    parseOrFail(state, platform::help::read(path).data);
}

void BM_ParseDeepest(benchmark::State& state) {
    static const QByteArray xml = deepContents();
    parseOrFail(state, xml);
}

void BM_RefuseTooDeep(benchmark::State& state) {
    static const QByteArray xml = "<helpfile><contents>" +
                                  QByteArray("<chapter title=\"c\">").repeated(60000) +
                                  QByteArray("</chapter>").repeated(60000) +
                                  "</contents><topic id=\"a\"><body>x</body></topic></helpfile>";
    for (auto _ : state) {
        const platform::help::LoadResult r = platform::help::parse(xml);
        if (!std::holds_alternative<platform::help::BookError>(r))
            state.SkipWithError("a file nested too deep was read");
    }
}

void scan(benchmark::State& state, const QByteArray& xml) {
    for (auto _ : state) {
        QXmlStreamReader reader(xml);
        qint64 tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        if (reader.hasError()) state.SkipWithError("baseline could not read the file");
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_ScanLargestBaseline(benchmark::State& state) {
    scan(state, largest());
}

void BM_ScanDeepestBaseline(benchmark::State& state) {
    static const QByteArray xml = deepContents();
    scan(state, xml);
}

BENCHMARK(BM_ParseTopics)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ParseLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargest)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScanLargestBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseShippedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenShippedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDeepest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanDeepestBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseTooDeep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Run(
        argc, argv,
        {{"help file at the size limit, parsed", "BM_ParseLargest", "BM_ScanLargestBaseline"},
         {"help file at the size limit, opened in the viewer", "BM_OpenLargest",
          "BM_ScanLargestBaseline"},
         {"contents nested as deep as allowed", "BM_ParseDeepest", "BM_ScanDeepestBaseline"}});
}
