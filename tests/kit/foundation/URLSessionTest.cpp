/*
 * Runs URL loads against an HTTP server inside the test process and checks what reaches the
 * completion: data, response, error, and how often it was called. A test sets up its routes, and
 * load() then builds a task, resumes it and pumps events until the shared Outcome is filled.
 * Server and loads share one thread, so nothing moves unless the test pumps. Tests about timing,
 * cancelling and lifetime use task() directly and pump by themselves. The server's request counts
 * show whether an answer came over the connection or from the cache.
 */
#include "kit/foundation/URLSession.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kit::URLRequest;
using kit::URLSessionDataTask;
using testing_support::LocalHttpServer;

using CachePolicy = URLRequest::CachePolicy;

// What the completion received, and how often it ran.
struct Outcome {
    int calls = 0;
    // Absent and empty are different answers: a failed load has no data at all. body() gives an
    // empty string for both, so tests that care look at this field.
    std::optional<std::vector<std::uint8_t>> data;
    std::optional<kit::URLResponse> response;
    std::optional<kit::Error> error;

    std::string body() const { return data ? std::string(data->begin(), data->end()) : std::string(); }
    // 0 stands for no error, which lets a test compare codes without first checking that an error
    // is there.
    int errorCode() const { return error ? error->code() : 0; }
};

class URLSessionTest : public testing::Test {
protected:
    // A route that takes the request and never answers.
    static LocalHttpServer::Response silent()
    {
        LocalHttpServer::Response response;
        response.neverAnswer = true;
        return response;
    }

    static URLRequest request(const std::string& text, CachePolicy policy = CachePolicy::UseProtocolCachePolicy,
        double timeout = URLRequest::defaultTimeoutInterval)
    {
        auto url = kit::URL::URLWithString(text);
        // A check that goes on after failing, because GoogleTest's ASSERT macros return without a
        // value and cannot be used in a function that returns one.
        EXPECT_TRUE(url) << text;
        // The argument of value_or is evaluated even when the text parsed, so the substitute
        // address must itself always parse. It only keeps the helper going after the failure above
        // has been recorded.
        return URLRequest::requestWithURL(url.value_or(*kit::URL::URLWithString("http://invalid.test/")), policy,
            timeout);
    }

    // A suspended task whose completion fills `outcome`.
    std::shared_ptr<URLSessionDataTask> task(const URLRequest& request, std::shared_ptr<Outcome> outcome)
    {
        // The completion holds its own reference to the Outcome, so a completion that runs after
        // the test has let go of it still writes to a live object. Nothing is loaded until the
        // caller resumes the task.
        return kit::URLSession::sharedSession().dataTaskWithRequest(request,
            [outcome](std::optional<std::vector<std::uint8_t>> data, std::optional<kit::URLResponse> response,
                std::optional<kit::Error> error) {
                ++outcome->calls;
                outcome->data = std::move(data);
                outcome->response = std::move(response);
                outcome->error = std::move(error);
            });
    }

    // Loads and waits for the completion, at most the bound.
    Outcome load(const URLRequest& request, int boundMilliseconds = 5000)
    {
        auto outcome = std::make_shared<Outcome>();
        auto loading = task(request, outcome);
        loading->resume();
        // When the bound runs out the test is marked as failed but goes on, and the caller gets an
        // Outcome with calls at 0.
        EXPECT_TRUE(testing_support::pumpUntil([&] { return outcome->calls > 0; }, boundMilliseconds));
        EXPECT_EQ(loading->state(), URLSessionDataTask::State::Completed);
        // Returns a copy, so a later second call of the completion would not show in it. Tests
        // that look for one keep the shared Outcome instead.
        return *outcome;
    }

    Outcome load(const std::string& path, CachePolicy policy = CachePolicy::UseProtocolCachePolicy)
    {
        return load(request(server.url(path), policy));
    }

    // GoogleTest builds a new fixture for each test, so every test starts with its own server,
    // without routes or counted requests.
    LocalHttpServer server;
};

TEST_F(URLSessionTest, DeliversDataAndResponse)
{
    const std::string picture = testing_support::samplePng();
    // The parameter after the semicolon is there on purpose: MIMEType() is expected to give the
    // bare "image/png".
    server.serve("/cell.png", { 200, "image/png; charset=binary", picture, { { "X-Origin", "test" } } });

    Outcome outcome = load("/cell.png");

    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.body(), picture);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->statusCode(), 200);
    EXPECT_EQ(outcome.response->MIMEType(), "image/png");
    // The length comes from the response and must match the body that was served. The cast avoids
    // comparing signed with unsigned.
    EXPECT_EQ(outcome.response->expectedContentLength(), static_cast<std::int64_t>(picture.size()));
    EXPECT_EQ(outcome.response->url().absoluteString(), server.url("/cell.png"));
    // Asked for in lowercase although it was served as "X-Origin": header names ignore case.
    EXPECT_EQ(outcome.response->valueForHTTPHeaderField("x-origin"), "test");
    EXPECT_EQ(server.requestCount("/cell.png"), 1);
}

// HTTP statuses are answers at this level, as on the platform: data and response, no error.
struct StatusCase {
    const char* name;
    int status;
};

// The base fixture brings the server and the loading helpers, the interface adds GetParam().
// Deriving from TestWithParam instead would bring in testing::Test a second time.
class URLSessionStatusTest : public URLSessionTest, public testing::WithParamInterface<StatusCase> { };

TEST_P(URLSessionStatusTest, IsDeliveredAsAResponse)
{
    server.serve("/answer", { GetParam().status, "text/plain", "the body", {} });

    Outcome outcome = load("/answer");

    // The streamed part is evaluated only when the check fails, which is when an error is present,
    // so reading the code here does not touch an empty optional.
    EXPECT_FALSE(outcome.error) << outcome.error->code();
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->statusCode(), GetParam().status);
    EXPECT_EQ(outcome.response->MIMEType(), "text/plain");
    EXPECT_EQ(outcome.body(), "the body");
}

INSTANTIATE_TEST_SUITE_P(Statuses, URLSessionStatusTest,
    testing::Values(StatusCase { "NotFound", 404 }, StatusCase { "Forbidden", 403 }, StatusCase { "Gone", 410 },
        StatusCase { "ServerError", 500 }, StatusCase { "Unavailable", 503 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(URLSessionTest, UnknownPathIsANotFoundResponse)
{
    // No route is set up, so the server's own 404 is what arrives. It counts as an answer, with a
    // response and without an error.
    Outcome outcome = load("/missing.png");
    EXPECT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->statusCode(), 404);
}

// Loads that fail below HTTP, each with the platform's error code.
struct FailureCase {
    const char* name;
    // A std::string, since the address for the refused connection is put together at run time from
    // a port number.
    std::string url;
    int code;
};

class URLSessionFailureTest : public URLSessionTest, public testing::WithParamInterface<FailureCase> { };

TEST_P(URLSessionFailureTest, GivesTheErrorCode)
{
    Outcome outcome = load(request(GetParam().url));

    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain(), kit::NSURLErrorDomain);
    EXPECT_EQ(outcome.error->code(), GetParam().code);
    EXPECT_FALSE(outcome.error->localizedDescription().empty());
    // A failed load hands over the error alone, with neither a partial body nor a response.
    EXPECT_FALSE(outcome.data);
    EXPECT_FALSE(outcome.response);
}

// The parameters are made before the first test runs, so the closed port is picked then and not at
// the moment of the load.
INSTANTIATE_TEST_SUITE_P(Failures, URLSessionFailureTest,
    testing::Values(FailureCase { "RefusedConnection",
                        "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/x.png",
                        kit::NSURLErrorCannotConnectToHost },
        FailureCase { "FtpScheme", "ftp://x", kit::NSURLErrorUnsupportedURL },
        FailureCase { "MailtoScheme", "mailto:someone@example.org", kit::NSURLErrorUnsupportedURL },
        FailureCase { "HttpWithoutHost", "http:///x.png", kit::NSURLErrorBadURL }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(URLSessionTest, SilentServerTimesOut)
{
    server.serve("/silent", silent());

    // The short timeout has to end the load well before load()'s own bound of 5000 ms, which would
    // fail the test by itself.
    Outcome outcome = load(request(server.url("/silent"), CachePolicy::UseProtocolCachePolicy, 0.2));

    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), kit::NSURLErrorTimedOut);
    // One request shows that the server was reached and that the wait for its answer ran out, and
    // also that the load was not tried again.
    EXPECT_EQ(server.requestCount("/silent"), 1);
}

TEST_F(URLSessionTest, CompletionRunsOnceAndNeverInsideResume)
{
    server.serve("/a.txt", { 200, "text/plain", "a", {} });
    auto outcome = std::make_shared<Outcome>();
    auto loading = task(request(server.url("/a.txt")), outcome);
    EXPECT_EQ(loading->state(), URLSessionDataTask::State::Suspended);

    loading->resume();
    // Even with a server in the same process, resume() must return before the completion runs, so
    // that a caller can finish its own bookkeeping first.
    EXPECT_EQ(outcome->calls, 0);
    EXPECT_EQ(loading->state(), URLSessionDataTask::State::Running);

    ASSERT_TRUE(testing_support::pumpUntil([&] { return outcome->calls > 0; }));
    // On a completed task both calls must do nothing. The rounds of pumping that follow give a
    // wrongly scheduled second completion the chance to show up.
    loading->resume();
    loading->cancel();
    for (int i = 0; i < 5; ++i)
        testing_support::pumpEvents();
    EXPECT_EQ(outcome->calls, 1);
    // The late cancel must not turn a success into a cancelled load.
    EXPECT_FALSE(outcome->error);
}

TEST_F(URLSessionTest, ImmediateFailureStillCompletesLater)
{
    auto outcome = std::make_shared<Outcome>();
    auto loading = task(request("ftp://x"), outcome);
    loading->resume();
    // The scheme can be turned down without any network traffic, yet the completion still waits
    // for the event loop. Callers thus see the same order for quick failures as for real loads.
    EXPECT_EQ(outcome->calls, 0);
    testing_support::pumpEvents();
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->errorCode(), kit::NSURLErrorUnsupportedURL);
}

TEST_F(URLSessionTest, CancelStopsARunningLoad)
{
    server.serve("/silent", silent());
    auto outcome = std::make_shared<Outcome>();
    auto loading = task(request(server.url("/silent")), outcome);
    loading->resume();
    // Waits until the server has the request, so that the cancel meets a load in flight and not
    // one that has yet to be sent.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount("/silent") == 1; }));

    loading->cancel();
    // cancel() does not call the completion itself. The task stays in Canceling until the event
    // loop delivers the error, and only then becomes Completed.
    EXPECT_EQ(outcome->calls, 0);
    EXPECT_EQ(loading->state(), URLSessionDataTask::State::Canceling);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return outcome->calls > 0; }));
    // A cancel after completion must not deliver the error a second time.
    loading->cancel();
    testing_support::pumpEvents();

    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->errorCode(), kit::NSURLErrorCancelled);
    EXPECT_EQ(loading->state(), URLSessionDataTask::State::Completed);
}

TEST_F(URLSessionTest, CancelBeforeResumeCompletesWithCancelled)
{
    server.serve("/a.txt", { 200, "text/plain", "a", {} });
    auto outcome = std::make_shared<Outcome>();
    auto loading = task(request(server.url("/a.txt")), outcome);
    loading->cancel();
    EXPECT_EQ(outcome->calls, 0);
    // Resuming a cancelled task must not start it. The count at the end covers all paths and stays
    // at 0, so the server was never asked.
    loading->resume();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return outcome->calls > 0; }));
    testing_support::pumpEvents();

    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->errorCode(), kit::NSURLErrorCancelled);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(URLSessionTest, RunningTaskKeepsItselfAlive)
{
    server.serve("/a.txt", { 200, "text/plain", "kept", {} });
    auto outcome = std::make_shared<Outcome>();
    // The returned pointer is a temporary that goes away at the end of this statement. From then
    // on the test holds no reference to the task, and the load must still finish.
    task(request(server.url("/a.txt")), outcome)->resume();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return outcome->calls > 0; }));
    EXPECT_EQ(outcome->body(), "kept");
}

TEST_F(URLSessionTest, FollowsRedirects)
{
    server.serve("/old.png", { 301, "text/plain", "moved", { { "Location", server.url("/new.png") } } });
    server.serve("/new.png", { 200, "image/png", "picture", {} });

    Outcome outcome = load("/old.png");

    EXPECT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.response);
    // Only the last answer is delivered: its status, its address and its body. Neither the 301 nor
    // its body "moved" reaches the completion.
    EXPECT_EQ(outcome.response->statusCode(), 200);
    EXPECT_EQ(outcome.response->url().absoluteString(), server.url("/new.png"));
    EXPECT_EQ(outcome.body(), "picture");
}

TEST_F(URLSessionTest, RedirectLoopStops)
{
    // The route redirects to itself, so the load can end only by giving up. It must do so with its
    // own error code and after at most 20 requests.
    server.serve("/loop", { 302, "text/plain", "", { { "Location", server.url("/loop") } } });

    Outcome outcome = load("/loop");

    EXPECT_EQ(outcome.errorCode(), kit::NSURLErrorHTTPTooManyRedirects);
    EXPECT_LE(server.requestCount("/loop"), 20);
}

// The disk cache follows HTTP caching.
TEST_F(URLSessionTest, FreshCachedPictureNeedsNoSecondRequest)
{
    const std::string picture = testing_support::samplePng(20, 10);
    // max-age=600 keeps the copy fresh for ten minutes, far longer than the test runs, so the
    // second load has no reason to ask the server.
    server.serve("/fresh.png", { 200, "image/png", picture, { { "Cache-Control", "max-age=600" } } });

    Outcome first = load("/fresh.png");
    Outcome second = load("/fresh.png");

    EXPECT_EQ(server.requestCount("/fresh.png"), 1);
    EXPECT_EQ(second.body(), picture);
    ASSERT_TRUE(second.response);
    // The answer from the cache must look like the first one, with its status and MIME type and
    // not just the bytes.
    EXPECT_EQ(second.response->statusCode(), 200);
    EXPECT_EQ(second.response->MIMEType(), "image/png");
    EXPECT_EQ(first.body(), second.body());
}

TEST_F(URLSessionTest, NoStoreAsksAgain)
{
    // no-store forbids keeping the answer, so both loads have to reach the server and the count is
    // 2.
    server.serve("/private.png", { 200, "image/png", "p", { { "Cache-Control", "no-store" } } });

    load("/private.png");
    Outcome second = load("/private.png");

    EXPECT_EQ(server.requestCount("/private.png"), 2);
    EXPECT_EQ(second.body(), "p");
}

TEST_F(URLSessionTest, ReloadIgnoringLocalCacheDataAsksAgain)
{
    // The stored copy would still be fresh for the second load. The second request can therefore
    // come only from the policy.
    server.serve("/fresh.png", { 200, "image/png", "p", { { "Cache-Control", "max-age=600" } } });

    load("/fresh.png");
    load("/fresh.png", CachePolicy::ReloadIgnoringLocalCacheData);

    EXPECT_EQ(server.requestCount("/fresh.png"), 2);
}

TEST_F(URLSessionTest, ReturnCacheDataDontLoadUsesOnlyTheCache)
{
    server.serve("/fresh.png", { 200, "image/png", "cached", { { "Cache-Control", "max-age=600" } } });
    // This route exists but must not be asked. The expected error thus means that the cache had
    // nothing, not that the server lacked the path.
    server.serve("/never.png", { 200, "image/png", "n", {} });

    Outcome missing = load("/never.png", CachePolicy::ReturnCacheDataDontLoad);
    EXPECT_EQ(missing.errorCode(), kit::NSURLErrorResourceUnavailable);
    EXPECT_EQ(server.requestCount("/never.png"), 0);

    // Fills the cache under the default policy; the next load may then use the copy, and the count
    // stays at 1.
    load("/fresh.png");
    Outcome cached = load("/fresh.png", CachePolicy::ReturnCacheDataDontLoad);
    EXPECT_EQ(cached.body(), "cached");
    EXPECT_EQ(server.requestCount("/fresh.png"), 1);
}

TEST_F(URLSessionTest, ReturnCacheDataElseLoadLoadsWhatIsMissing)
{
    // max-age=0 makes the copy stale at once. Under plain HTTP caching the second load would have
    // to ask the server again.
    server.serve("/stale.png", { 200, "image/png", "s", { { "Cache-Control", "max-age=0" } } });

    Outcome first = load("/stale.png", CachePolicy::ReturnCacheDataElseLoad);
    Outcome second = load("/stale.png", CachePolicy::ReturnCacheDataElseLoad);

    EXPECT_EQ(first.body(), "s");
    EXPECT_EQ(second.body(), "s");
    // Whatever the cache holds is used, even when it has expired.
    EXPECT_EQ(server.requestCount("/stale.png"), 1);
}

} // namespace

namespace {

// A body is capped: an answer that declares more fails as soon as its header is in, one that streams more
// as soon as it passes the cap, each with the platform's "resource exceeds maximum size"; a body up to the
// cap arrives whole.
TEST_F(URLSessionTest, BodiesAreCapped)
{
    const auto cap = static_cast<std::size_t>(URLSessionDataTask::maximumBodyLength);
    // A code of 0 means that the load succeeds. The length is compared only then; the failing rows
    // leave it at 0.
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        int code;
        std::size_t length;
    };
    LocalHttpServer::Response declared { 200, "image/png", "only a little", {} };
    declared.declaredLength = cap + 1; // and the connection stays open: only the header can end the load
    // A chunked answer declares no total length, so the load can notice the excess only by
    // counting the bytes as they arrive.
    LocalHttpServer::Response endless { 200, "image/png", std::string(64 * 1024, 'x'), {} };
    endless.chunked = true;
    endless.endless = true;
    // This row and the next pin the limit from both sides: cap + 1 bytes must fail, and exactly
    // cap bytes must arrive. A comparison that is off by one breaks one of the two.
    LocalHttpServer::Response overByOne { 200, "image/png", std::string(cap + 1, 'x'), {} };
    overByOne.chunked = true;
    LocalHttpServer::Response atTheCap { 200, "image/png", std::string(cap, 'x'), {} };
    atTheCap.chunked = true;
    const Case cases[] = {
        { "DeclaredOverTheCap", declared, kit::NSURLErrorDataLengthExceedsMaximum, 0 },
        { "EndlessChunkedStream", endless, kit::NSURLErrorDataLengthExceedsMaximum, 0 },
        { "ChunkedOneByteOver", overByOne, kit::NSURLErrorDataLengthExceedsMaximum, 0 },
        { "ChunkedAtTheCap", atTheCap, 0, cap },
    };
    for (const Case& c : cases) {
        // The cases share the checks below, so the name is added to each failure message to tell
        // them apart.
        SCOPED_TRACE(c.name);
        // Each case has a path of its own, so neither its route nor its request is mixed up with
        // those of another case.
        std::string path = std::string("/capped/") + c.name;
        server.serve(path, c.response);
        // Some 50 MB pass through the one thread that both serves and loads them.
        Outcome outcome = load(request(server.url(path), CachePolicy::ReloadIgnoringLocalCacheData), 60'000);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.errorCode(), c.code);
        if (c.code) {
            // Bytes may already have arrived when the cap is passed, yet none of them are handed
            // over.
            EXPECT_FALSE(outcome.data);
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->localizedDescription(), "resource exceeds maximum size");
        } else {
            // Ends the test when the data is missing, because the next line reads through the
            // optional.
            ASSERT_TRUE(outcome.data);
            EXPECT_EQ(outcome.data->size(), c.length);
        }
    }
}

} // namespace
