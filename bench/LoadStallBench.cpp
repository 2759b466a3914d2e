// The longest stall of the window's thread while a web view loads an oversized input: a 19 MB HTML page, a
// 56 MB SVG, a 1 MB SVG of many paths on a huge canvas, a 50 MB PNG and, beside them, a page just under the
// page cap, each made here and served from
// 127.0.0.1. A zero-interval timer ticks at every turn of the event loop; the longest gap between two ticks
// from loadRequest until the load has ended is the stall, reported as the benchmark's time. The load's end
// (finished, or the error code) is a counter.
#include "bench/BenchApplication.h"
#include "bench/Verdict.h"

#include "kit/foundation/URL.h"
#include "kit/foundation/URLRequest.h"
#include "kit/ui/WebView.h"
#include "tests/support/LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

std::string pageOf(std::size_t length)
{
    std::string page = "<html><body>";
    const std::string paragraph = "<p>An <b>atom</b> is the smallest unit of ordinary matter that forms a chemical "
                                  "element. \u0626\u06d5\u062a\u06c6\u0645 <i>nucleus</i></p>\n";
    while (page.size() < length)
        page += paragraph;
    return page + "</body></html>";
}

std::string hugePage()
{
    return pageOf(19'000'000);
}

// Just under the page cap: the largest page that is laid out.
std::string largestPage()
{
    return pageOf(255'000);
}

std::string hugeSvg()
{
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">)";
    for (int i = 0; svg.size() < 56'000'000; ++i)
        svg += "<rect x=\"" + std::to_string(i % 1000) + "\" y=\"" + std::to_string((i / 1000) % 1000)
            + "\" width=\"3\" height=\"3\" fill=\"#0088a8\"/>";
    return svg + "</svg>";
}

// Many long paths, translucent and stroked, on a canvas of 20000 by 20000 points: drawing it at its own size
// is what took a minute.
std::string complexSvg()
{
    QRandomGenerator random(7);
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">)";
    while (svg.size() < 1'000'000) {
        std::string path = "<path fill=\"#0088a8\" fill-opacity=\"0.3\" stroke=\"#203040\" stroke-width=\"9\" d=\"M";
        for (int point = 0; point < 60; ++point)
            path += std::to_string(random.bounded(20000)) + " " + std::to_string(random.bounded(20000)) + " L";
        path.back() = 'Z';
        svg += path + "\"/>";
    }
    return svg + "</svg>";
}

// Noise that does not compress, stored without compression: 4096 by 4096 pixels in about 50 MB.
std::string hugePng()
{
    QImage image(4096, 4096, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(0);
    writer.write(image);
    return bytes.toStdString();
}

struct EndListener : kit::WebViewDelegate {
    bool ended = false;
    int code = 0;
    void webViewDidFinishLoad(kit::WebView&) override { ended = true; }
    void didFailLoadWithError(kit::WebView&, const kit::Error& error) override
    {
        ended = true;
        code = error.code();
    }
};

// Loads the address into a web view of the definition screen's size and answers the longest gap between two
// turns of the event loop, in seconds.
double longestStall(const std::string& address, EndListener& listener)
{
    kit::WebView webView(kit::Rect::make(0, 0, 343, 220));
    webView.setScalesPageToFit(true);
    webView.widget()->show();
    webView.setDelegate(&listener);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    ticker.start();
    webView.loadRequest(kit::URLRequest(*kit::URL::URLWithString(address),
        kit::URLRequest::CachePolicy::ReloadIgnoringLocalCacheData, kit::URLRequest::defaultTimeoutInterval));
    while (!listener.ended && clock.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    // What the view does once it is shown (a first paint) counts too.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    return double(longest) / 1e9;
}

struct Input {
    const char* name;
    const char* type;
    std::string (*make)();
};

const Input inputs[] = {
    { "html19MB", "text/html", hugePage },
    { "svg56MB", "image/svg+xml", hugeSvg },
    { "complexSvg1MB", "image/svg+xml", complexSvg },
    { "png50MB", "image/png", hugePng },
    { "html255KB", "text/html", largestPage },
};

void BM_LoadStall(benchmark::State& state)
{
    bench::application();
    // The loads go through the disk cache, in a folder of the benchmark's.
    static const std::string cache = (std::filesystem::temp_directory_path() / "ruverezu-bench-cache").string();
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache));
    const Input& input = inputs[state.range(0)];
    state.SetLabel(input.name);
    testing_support::LocalHttpServer server;
    server.serve("/input", { 200, input.type, input.make(), {} });
    int code = 0;
    for (auto _ : state) {
        EndListener listener;
        double stall = longestStall(server.url("/input"), listener);
        if (!listener.ended) {
            state.SkipWithError("the load did not end");
            break;
        }
        code = listener.code;
        state.SetIterationTime(stall);
    }
    state.counters["error_code"] = code;
}
BENCHMARK(BM_LoadStall)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// At most three frames at 60 Hz.
const bool goals = [] {
    for (int i = 0; i < 5; ++i)
        bench::addTimeGoal("BM_LoadStall/" + std::to_string(i) + "/iterations:1/manual_time", 0.05);
    return true;
}();

} // namespace
