/*
 * Drives WebRequest end to end against a loopback HTTP server, local files and a package folder,
 * then checks result, error text, headers, progress and decoded payloads. An HTTP test registers
 * its handlers on server.server, calls server.Start(), builds the request from server.Url(), sends
 * it and runs it with Finish before reading the outcome. Completion comes out of
 * WebRequest::UpdateAll and not out of Send or Abort, so tests about callbacks step it by hand.
 * HeldResponseTest adds a gate that stops a download halfway, which gives the progress, abort and
 * drop tests a steady point in mid-transfer.
 */
#include <gtest/gtest.h>

#include "engine/base/Statics.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/testing/TestRuntime.h"
#include "engine/testing/LoopbackServer.h"

using engine::WebRequest;
using engine::WebRequestResult;
using engine::WebResponseKind;

namespace {

// GoogleTest builds a new fixture for each test, so routes registered by one test don't exist in
// the next.
class WebRequestTest : public engine::testing::RuntimeTest {
protected:
    // Runs even when a failed ASSERT leaves the test body early. Stop also has to cope with a
    // server that was already stopped (the connection error test) or was not started at all (the
    // local file tests).
    void TearDown() override { server.Stop(); }

    engine::testing::LoopbackServer server;
};

std::string Fixture(const std::string& name) { return engine::testing::ReadFile(std::string(ISLE_TEST_DATA_DIR) + "/net/" + name); }

// Scans from the front with an exact, case-sensitive comparison, unlike GetResponseHeader, which
// ignores case. With a repeated name the first position wins. A missing name gives headers.size(),
// so callers must check the bound before they index.
std::size_t IndexOfHeader(const WebRequest& request, const std::string& name) {
    const auto& headers = request.responseHeaders();
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (headers[i].name == name) return i;
    }
    return headers.size();
}

}  // namespace

TEST_F(WebRequestTest, GetsTextWithResponseHeadersInOrderAndLooksThemUpIgnoringCase) {
    server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        // httplib keeps headers in a multimap, so the second X-Order joins the first instead of
        // replacing it, and the pair keeps its order.
        res.set_header("X-Order", "first");
        res.set_header("X-Order", "second");
        res.set_header("X-Apple", "fruit");
        res.set_content("hello there", "text/plain");
    });
    server.Start();

    auto request = WebRequest::Get(server.Url("/hello"));
    ASSERT_TRUE(request->Send());
    EXPECT_FALSE(request->Send());  // a request goes out once
    ASSERT_TRUE(engine::testing::Finish(request));

    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello there");
    const std::size_t first = IndexOfHeader(*request, "X-Order");
    // IndexOfHeader returns size() when the name is absent, so this one check shows both that
    // X-Order was found and that an element follows it. Without it the two index expressions below
    // could run past the end.
    ASSERT_LT(first + 1, request->responseHeaders().size());
    EXPECT_EQ(request->responseHeaders()[first].value, "first");
    EXPECT_EQ(request->responseHeaders()[first + 1].value, "second");
    // The lookup returns a pointer, null for a missing name, so this must be an ASSERT: the next
    // line dereferences the same lookup. For a repeated header it yields the first value.
    ASSERT_NE(request->GetResponseHeader("x-order"), nullptr);
    EXPECT_EQ(*request->GetResponseHeader("X-ORDER"), "first");
    EXPECT_EQ(*request->GetResponseHeader("x-apple"), "fruit");
    EXPECT_EQ(request->GetResponseHeader("X-Missing"), nullptr);
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    // A finished request leaves the active set although the test still owns the object.
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, SendsRequestHeadersInTheOrderSetAndRefusesInjectedLines) {
    server.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        // The second argument picks the n-th header of that name. The last field is has_header
        // printed as a number, so a smuggled X-Evil line would end the reply in 1 instead of 0.
        res.set_content(req.get_header_value("X-Multi", 0) + "," + req.get_header_value("X-Multi", 1) + "," +
                            req.get_header_value("X-Empty") + "|" + std::to_string(req.has_header("X-Evil")),
                        "text/plain");
    });
    server.Start();

    auto request = WebRequest::Get(server.Url("/echo"));
    EXPECT_TRUE(request->SetRequestHeader("X-Multi", "one"));
    EXPECT_TRUE(request->SetRequestHeader("X-Multi", "two"));
    EXPECT_TRUE(request->SetRequestHeader("X-Empty", ""));
    // CR LF ends a header line, so this value would put a second header, "X-Evil: 1", on the wire.
    // The next call tries the same through the name. Both must return false and leave the request
    // fit to send with the headers accepted so far.
    EXPECT_FALSE(request->SetRequestHeader("X-Safe", "a\r\nX-Evil: 1"));
    EXPECT_FALSE(request->SetRequestHeader("X-Evil: 1\r\nX-Other", "b"));
    request->Send();
    ASSERT_TRUE(engine::testing::Finish(request));

    EXPECT_EQ(request->text(), "one,two,|0");
}

TEST_F(WebRequestTest, PostsFormFieldsUrlEncodedInOrder) {
    server.server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
        // Echoes the body as it came over the wire and also the value the server decodes from it,
        // so the test covers the exact encoding and the round trip.
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body + "|" + req.get_param_value("b"),
                        "text/plain");
    });
    server.Start();

    const engine::WebFormField fields[] = {{"a", "1"}, {"b", "x y&z=é"}};
    auto request = WebRequest::PostForm(server.Url("/form"), fields);
    EXPECT_EQ(request->method(), "POST");
    request->Send();
    ASSERT_TRUE(engine::testing::Finish(request));

    EXPECT_EQ(request->result(), WebRequestResult::Success);
    // Escaping works on UTF-8 bytes: é becomes %C3%A9, a space becomes %20 and not +, and the &
    // and = inside the value become %26 and %3D so that they can't be read as field separators.
    EXPECT_EQ(request->text(), "application/x-www-form-urlencoded|a=1&b=x%20y%26z%3D%C3%A9|x y&z=é");
}

TEST_F(WebRequestTest, PostsARawBodyWithItsContentTypeAndReportsUploadProgress) {
    server.server.Post("/raw", [](const httplib::Request& req, httplib::Response& res) {
        // Sends back the size and the first 12 characters, which are exactly {"big":true, and
        // enough to show that the body arrived whole and from its start.
        res.set_content(req.get_header_value("Content-Type") + "|" + std::to_string(req.body.size()) + "|" +
                            req.body.substr(0, 12),
                        "text/plain");
    });
    server.Start();

    // 12 characters of JSON, 1,048,576 spaces and the closing brace make 1,048,589 bytes.
    std::string body = "{\"big\":true," + std::string(1 << 20, ' ') + "}";
    auto request = WebRequest::PostRaw(server.Url("/raw"), body, "application/json");
    // Progress before Send must be 0, even though nothing has been counted against the body yet.
    EXPECT_FLOAT_EQ(request->uploadProgress(), 0.0f);
    request->Send();
    ASSERT_TRUE(engine::testing::Finish(request));

    EXPECT_EQ(request->text(), "application/json|" + std::to_string(body.size()) + "|{\"big\":true,");
    // The count covers the body alone; request headers would make it larger than body.size().
    EXPECT_EQ(request->uploadedBytes(), body.size());
    EXPECT_FLOAT_EQ(request->uploadProgress(), 1.0f);
}

TEST_F(WebRequestTest, TreatsHttpStatusesFromFourHundredAsErrorsAndKeepsTheirBody) {
    // Rows: a client error, a server error, and a success status just below the line.
    struct Row {
        int status;
        WebRequestResult result;
        std::string error;
    };
    // The error text is "HTTP", the code and the reason phrase. 399 and 404 lie on either side of
    // the limit at 400, and a success leaves the text empty.
    const Row rows[] = {{404, WebRequestResult::ProtocolError, "HTTP 404 Not Found"},
                        {500, WebRequestResult::ProtocolError, "HTTP 500 Internal Server Error"},
                        {399, WebRequestResult::Success, ""}};
    // The digits in the path choose the status to answer with. matches[0] is the whole path and
    // matches[1] the captured number, so /status/404 answers 404 with "body of 404".
    server.server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("body of " + std::string(req.matches[1]), "text/plain");
    });
    server.Start();

    for (const Row& row : rows) {
        // Each row needs a request of its own, because a request can be sent once.
        auto request = WebRequest::Get(server.Url("/status/" + std::to_string(row.status)));
        request->Send();
        ASSERT_TRUE(engine::testing::Finish(request)) << row.status;
        EXPECT_EQ(request->result(), row.result) << row.status;
        // hasError must agree with result: every row that isn't a Success counts as an error.
        EXPECT_EQ(request->hasError(), row.result != WebRequestResult::Success) << row.status;
        EXPECT_EQ(request->error(), row.error) << row.status;
        EXPECT_EQ(request->responseCode(), row.status);
        EXPECT_EQ(request->text(), "body of " + std::to_string(row.status));
    }
}

TEST_F(WebRequestTest, ReportsAConnectionErrorWithText) {
    server.Start();
    // The port must be read while the server is up. Taking it from a server that really ran gives
    // a number that could be bound a moment ago, where a fixed number might belong to another
    // program.
    const int closedPort = server.port();
    server.Stop();  // nothing listens there any more

    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    request->Send();
    ASSERT_TRUE(engine::testing::Finish(request));

    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(request->error().empty());
    // No HTTP answer arrived, so the code stays 0. That sets this case apart from ProtocolError,
    // where the server did answer and its status is kept.
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, RefusesARedirectToALocalFile) {
    server.server.Get("/sneaky", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    server.Start();

    auto request = WebRequest::Get(server.Url("/sneaky"));
    request->Send();
    ASSERT_TRUE(engine::testing::Finish(request));

    // The first answer was valid HTTP, yet the request as a whole fails, because the redirect
    // leads to another scheme and isn't followed.
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // The redirect's own body may or may not be kept, so both are accepted. Finding "root:" would
    // mean that the local file had been read.
    EXPECT_TRUE(request->bytes().empty() || request->text().find("root:") == std::string_view::npos);
}

// The server sends half of a body and holds the rest until the test opens the gate.
class HeldResponseTest : public WebRequestTest {
protected:
    // The whole body is 2 * HALF = 131,072 bytes, so with the gate shut exactly 65,536 / 131,072 =
    // 0.5 of it can arrive.
    static constexpr std::size_t HALF = 64 * 1024;

    void SetUp() override {
        WebRequestTest::SetUp();
        server.server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // The total length is announced up front, which lets the client turn bytes into a
            // fraction. httplib calls the provider again until that length is written: the call at
            // offset 0 passes at once, and the one at offset 65,536 waits at the gate. Returning
            // false ends the response early.
            res.set_content_provider(2 * HALF, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= HALF && !gate.Wait()) return false;
                                         std::string chunk(HALF, 'x');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        server.Start();
    }
    void TearDown() override {
        // The gate opens first because a handler thread may still be blocked in gate.Wait() after
        // an abort or a failed ASSERT, and stopping the server around a blocked handler could
        // hang.
        gate.Open();
        WebRequestTest::TearDown();
    }

    // Handler threads use this gate, and as a member of the derived class it is destroyed before
    // the base's server. The server must therefore be stopped in TearDown and not be left to its
    // destructor.
    engine::testing::Gate gate;
};

TEST_F(HeldResponseTest, ReportsDownloadProgressAndTheTimeSinceBytesLastMoved) {
    auto request = WebRequest::Get(server.Url("/held"));
    request->Send();
    // The test uses >= because the first half may arrive in several pieces. It can't overshoot,
    // since the server is held at the gate, so the progress below is exactly one half.
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return request->downloadedBytes() >= HALF; }));

    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);
    EXPECT_FALSE(request->isDone());
    // Nothing arrives during these 30 ms, and UpdateAll then brings the request up to date. The
    // limit of 25 ms leaves some room for timer rounding.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    WebRequest::UpdateAll();
    EXPECT_GE(request->secondsSinceProgress(), 0.025);

    gate.Open();
    ASSERT_TRUE(engine::testing::Finish(request));
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->bytes().size(), 2 * HALF);
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    // A GET has no body to upload, and the combined progress must still reach 1.
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
}

TEST_F(HeldResponseTest, AbortStopsTheTransferAndCompletesOnceAtTheNextStep) {
    auto request = WebRequest::Get(server.Url("/held"));
    int completions = 0;
    request->OnCompleted([&](engine::AsyncOperation&) { ++completions; });
    request->Send();
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return request->downloadedBytes() >= HALF; }));

    // Abort changes result, error and the active count at once, but it doesn't run callbacks from
    // inside the caller's own call; those wait for UpdateAll.
    request->Abort();
    EXPECT_EQ(request->result(), WebRequestResult::Aborted);
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
    EXPECT_FALSE(request->isDone());  // completion waits for the frame step

    WebRequest::UpdateAll();
    EXPECT_TRUE(request->isDone());
    // Aborting a request that is already done must change nothing, so the count below stays at 1.
    request->Abort();
    WebRequest::UpdateAll();
    EXPECT_EQ(completions, 1);
}

TEST_F(HeldResponseTest, DroppingTheLastOwnerAbortsTheTransfer) {
    auto request = WebRequest::Get(server.Url("/held"));
    request->Send();
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return request->downloadedBytes() >= HALF; }));

    // The count drops to 0 before UpdateAll runs, so the active set can't be holding an owner of
    // its own, and destroying the request has to take it off that set.
    request.reset();
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
    WebRequest::UpdateAll();  // nothing left that could call back into the dropped request
}

TEST_F(WebRequestTest, RaisesCompletionInsideTheFrameStepNotInsideSend) {
    engine::testing::TempFolder folder;
    engine::testing::WriteFile(folder.File("a.txt"), "local");
    auto request = WebRequest::Get(std::string(engine::Url::FILE_PREFIX) + folder.File("a.txt"));
    int completions = 0;
    // The callback must receive this very request object. Capturing the pointer by reference takes
    // no ownership, so the callback doesn't keep its own request alive.
    request->OnCompleted([&](engine::AsyncOperation& operation) {
        ++completions;
        EXPECT_EQ(&operation, request.get());
    });
    request->Send();
    // A local file could be read at once, but Send still must not call back, so callers can rely
    // on one order for all kinds of URL.
    EXPECT_EQ(completions, 0);
    WebRequest::UpdateAll();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, ReadsLocalFileUrlsAndReportsMissingFiles) {
    engine::testing::TempFolder folder;
    engine::testing::WriteFile(folder.File("cache/data_file"), "cached body");

    auto found = WebRequest::Get("file://" + folder.File("cache/data_file"));
    auto missing = WebRequest::Get("file://" + folder.File("cache/none"));
    found->Send();
    missing->Send();
    ASSERT_TRUE(engine::testing::Finish(found));
    ASSERT_TRUE(engine::testing::Finish(missing));

    EXPECT_EQ(found->result(), WebRequestResult::Success);
    EXPECT_EQ(found->text(), "cached body");
    // Files have no HTTP status, so a successful read reports 0 too. Code that handles both kinds
    // of URL has to test result and not compare the code with 200.
    EXPECT_EQ(found->responseCode(), 0);
    EXPECT_EQ(missing->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(missing->error(), "Cannot read local file [" + folder.File("cache/none") + "]: no such file");
}

TEST_F(WebRequestTest, ReadsPackagedFileUrlsFromTheStreamingFolderOnly) {
    engine::testing::TempFolder folder;
    engine::testing::PackageFolder package(folder.path.string());
    // The URL leaves out "streaming/": entry paths are taken relative to that folder.
    engine::testing::WriteFile(folder.File("streaming/Android/scene.txt"), "packaged");
    // Lies one level above the streaming folder, exactly where the two climbing paths below lead.
    // The file exists, so their refusal can't be explained by a missing file.
    engine::testing::WriteFile(folder.File("secret.txt"), "secret");
    const std::string prefix = engine::testing::PackageFolder::UrlPrefix();

    auto packaged = WebRequest::Get(prefix + "Android/scene.txt");
    packaged->Send();
    ASSERT_TRUE(engine::testing::Finish(packaged));
    EXPECT_EQ(packaged->result(), WebRequestResult::Success);
    EXPECT_EQ(packaged->text(), "packaged");

    // Rows: an entry climbing out of the folder, an absolute entry, another package, no entry marker.
    const std::string refused[] = {prefix + "../secret.txt", prefix + "Android/../../secret.txt",
                                   prefix + "/etc/passwd", "jar:file:///other.apk!/assets/Android/scene.txt",
                                   "jar:file://" + folder.path.string() + "/Android/scene.txt"};
    for (const auto& url : refused) {
        auto request = WebRequest::Get(url);
        request->Send();
        ASSERT_TRUE(engine::testing::Finish(request)) << url;
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << url;
        EXPECT_TRUE(request->bytes().empty()) << url;
    }
}

TEST_F(WebRequestTest, DecodesATextureAndRefusesBytesThatAreNoImage) {
    const std::string png = Fixture("red-green-2x3.png");
    server.server.Get("/image.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    server.server.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
        // The content type claims a PNG, so the refusal has to come from looking at the bytes.
        res.set_content("not an image", "image/png");
    });
    server.Start();

    auto image = WebRequest::Get(server.Url("/image.png"));
    auto broken = WebRequest::Get(server.Url("/broken.png"));
    // The kind is chosen before Send; it decides what the finished bytes are turned into.
    image->SetResponseKind(WebResponseKind::Texture);
    broken->SetResponseKind(WebResponseKind::Texture);
    image->Send();
    broken->Send();
    ASSERT_TRUE(engine::testing::Finish(image));
    ASSERT_TRUE(engine::testing::Finish(broken));

    ASSERT_NE(image->texture(), nullptr);
    const engine::ImageData& pixels = *image->texture();
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.height, 3);
    ASSERT_EQ(pixels.rgba.size(), 2u * 3u * 4u);
    // The width is 2, so these 8 bytes are the first stored row: opaque red, then green with alpha
    // 128. Green stays at 255, which shows that the colour isn't multiplied by its alpha.
    EXPECT_EQ(std::vector<int>(pixels.rgba.begin(), pixels.rgba.begin() + 8),
              (std::vector<int>{255, 0, 0, 255, 0, 255, 0, 128}));
    // The transfer itself succeeded, so a bad payload has a result of its own, apart from
    // connection and protocol errors.
    EXPECT_EQ(broken->result(), WebRequestResult::DataProcessingError);
    EXPECT_TRUE(broken->error().starts_with("Image decode failed: ")) << broken->error();
    EXPECT_EQ(broken->texture(), nullptr);
}

TEST_F(WebRequestTest, OpensABundleResponseAndRefusesADamagedOne) {
    engine::ContentBundle bundle;
    bundle.AddText("Island", engine::ContentBundle::EntryKind::Scene, R"({"objects":[]})");
    const auto bytes = bundle.Serialize();
    std::string good(bytes.begin(), bytes.end());
    std::string damaged = good;
    // Flips a single bit in the last byte. The size stays the same, so a length check alone would
    // let this through.
    damaged.back() ^= 0x01;
    server.server.Get("/good.assetbundle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(good, "application/octet-stream");
    });
    server.server.Get("/damaged.assetbundle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(damaged, "application/octet-stream");
    });
    server.Start();

    auto ok = WebRequest::Get(server.Url("/good.assetbundle"));
    auto bad = WebRequest::Get(server.Url("/damaged.assetbundle"));
    ok->SetResponseKind(WebResponseKind::Bundle);
    bad->SetResponseKind(WebResponseKind::Bundle);
    ok->Send();
    bad->Send();
    ASSERT_TRUE(engine::testing::Finish(ok));
    ASSERT_TRUE(engine::testing::Finish(bad));

    ASSERT_NE(ok->bundle(), nullptr);
    EXPECT_EQ(ok->bundle()->FindText("Island"), R"({"objects":[]})");
    EXPECT_EQ(bad->result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(bad->error(), "Content bundle hash mismatch: the content is damaged or was changed");
    EXPECT_EQ(bad->bundle(), nullptr);
}

// A plain TEST with its own runtime. The request is declared last and so is destroyed before the
// folder and the runtime it works with.
TEST(WebRequestFrame, AdvancesInTheRuntimeFrameWithoutBeingCalled) {
    engine::testing::TestRuntime runtime;
    engine::testing::TempFolder folder;
    engine::testing::WriteFile(folder.File("a.txt"), "local");
    auto request = WebRequest::Get("file://" + folder.File("a.txt"));
    request->Send();

    // There is no UpdateAll call here, so the frame itself must make it. One frame is enough for a
    // local file.
    runtime.StepFrames(1);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "local");
}
