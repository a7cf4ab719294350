/*
 * Drives download requests in stepped frames against a loopback HTTP server and files on disk,
 * then checks where the result came from, what was logged and what stayed in the cache. Tests that
 * use the server register their handlers, start it, build a request with Make, which also hooks up
 * the shared outcome, and run frames after download(). Handlers run on the server's thread, so the
 * hit counters are atomic. Frame time drives the time-out, while the DateTime source decides
 * whether a copy is still fresh.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "engine/core/DateTime.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "services/DownloadHeaders.h"
#include "tests/services/DownloadTestSupport.h"

using downloadtest::DownloadTest;

namespace {

std::string Fixture(const std::string& name) { return engine::testing::ReadFile(std::string(ISLE_TEST_DATA_DIR) + "/net/" + name); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names

TEST(DownloadRequestNames, FlattensUrlsIntoCacheNamesThatStayInTheCacheFolder) {
    struct Row {
        const char* url;
        const char* fileName;
    };
    const Row rows[] = {
        {"https://cdn.example/folder/name.png", "https_cdn_example_folder_name_png"},
        {"http://host/a?b=1&c=2", "http_host_a_b_1_c_2"},
        {"http://host/../../etc/passwd", "http_host_______etc_passwd"},  // no "/" or "." survives
        {"file:///data/Android/Island.assetbundle", "file__data_Android_Island_assetbundle"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DownloadRequest::GenerateFileNameFromURL(row.url), row.fileName) << row.url;
    }
    EXPECT_EQ(DownloadRequest::makeLocalHeaderFilePath("/cache/http_host_a"), "/cache/http_host_a_headerInfo.txt");
    EXPECT_EQ(DownloadRequest::makeLocalHeaderFilePath("/data/Android/Island.assetbundle"),
              "/data/Android/Island_headerInfo.txt");
    // A dot counts as the start of an extension only after the last slash. Cutting at the dot in
    // "data.d" would put the header file in another folder.
    EXPECT_EQ(DownloadRequest::makeLocalHeaderFilePath("/data.d/file"), "/data.d/file_headerInfo.txt");
}

TEST(DownloadRequestNames, DerivesNamesOnceAndInfersTexturesFromTheExtension) {
    engine::testing::TestRuntime runtime;
    DownloadRequest request;
    int parses = 0;
    // The listener gets the URL by reference, and its change reaches both the stored URL and the
    // file name: "?v=2" ends up as "_v_2". The second assignment below passes the same text as the
    // first and must not parse again, although the getter by then returns a different string.
    request._pOnParseUrl().Add([&](std::string& url) {
        ++parses;
        url += "?v=2";
    });
    request.requestUrl("http://host/Island.engine3d");
    request.requestUrl("http://host/Island.engine3d");  // the same value derives nothing again
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(request.requestUrl(), "http://host/Island.assetbundle?v=2");
    EXPECT_EQ(request.fileName, "http_host_Island_assetbundle_v_2");
    EXPECT_EQ(request.localFilePath, request.dataPath() + request.fileName);
    EXPECT_EQ(request.ToString(), "DownloadRequest");

    engine::Log::ClearCaptured();
    DownloadRequest texture;
    texture.requestUrl("http://host/images/Logo.PNG");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "[DownloadRequest] Asset type expected: TEXTURE"));
    engine::Log::ClearCaptured();
    DownloadRequest folder;
    folder.requestUrl("http://host/v1.png/list");  // the last "." is before the last "/"
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST(DownloadRequestNames, JoinsFormDataIntoTheUrlAndFindsFields) {
    engine::testing::TestRuntime runtime;
    DownloadRequest request;
    request.requestUrl("http://host/api");
    EXPECT_EQ(request._pRequestURLWithFormData(), "http://host/api");
    request.formData.emplace_back("a", "1");
    request.formData.emplace_back("b", "x y");
    // Values are joined as they are: the space in "x y" stays unescaped here, unlike in the form
    // body that is posted.
    EXPECT_EQ(request._pRequestURLWithFormData(), "http://host/api?a=1&b=x y");
    EXPECT_EQ(request.FindFormData("b", "none"), "x y");
    EXPECT_EQ(request.FindFormData("c", "none"), "none");
    EXPECT_EQ(request.parseResponseCode("HTTP/1.1 404 Not Found"), 404);
    // The code is read only from a status line that also carries a reason phrase. With just two
    // parts the result is 0, so callers must not take 0 for a status sent by the server.
    EXPECT_EQ(request.parseResponseCode("HTTP/1.1 404"), 0);
}

// ---------------------------------------------------------------------------------------------
// Remote downloads and the cache

TEST_F(DownloadTest, CachesARemoteBodyWithItsHeadersAndReadsTheFreshCopyNextTime) {
    std::atomic<int> hits = 0;
    server.server.Get("/data.txt", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_header("Cache-Control", "max-age=300");
        // The age of a copy is counted from this header, so the current time gives the second
        // request nearly the whole 300 seconds in which the cached file is fresh.
        res.set_header("Date", engine::DateTime::UtcNow().ToString("r"));
        res.set_content("remote text", "text/plain");
    });
    server.Start();

    auto first = Make("/data.txt");
    first->download();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(first->_pDownloadLocation(), DownloadLocation::REMOTE);
    EXPECT_EQ(first->_pResponseString(), "remote text");
    EXPECT_EQ(engine::testing::ReadFile(first->localFilePath), "remote text");
    ASSERT_TRUE(first->hasLocalHeaderFile());
    EXPECT_NE(engine::testing::ReadFile(first->localFilePath + "_headerInfo.txt").find("\"Cache-Control\":\"max-age=300\""),
              std::string::npos);
    // The packaged location is tried before the URL even when nothing is packaged, so this line is
    // logged although the body came from the server.
    EXPECT_TRUE(Logged("DownloadRequest: Downloading local file from streaming assets"));

    // RunUntilEnded stops as soon as the outcome holds a success or a failure. Without this reset
    // it would return at once on the first request's success, before the second one had run.
    outcome = {};
    auto second = Make("/data.txt");
    second->download();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(second->_pDownloadLocation(), DownloadLocation::LOCAL_PERSISTANT);
    EXPECT_EQ(second->_pResponseString(), "remote text");
    // Still one hit: the second body came from the file on disk and not from another transfer.
    EXPECT_EQ(hits, 1);
    // The header file's entries joined the (empty) headers of the local read.
    ASSERT_NE(second->_pResponseHeaders().Find("cache-control"), nullptr);
    EXPECT_TRUE(second->_pIsCacheInDate());
}

TEST_F(DownloadTest, ReplacesAStaleCachedCopyWithARemoteDownloadAndRewritesBothFiles) {
    server.server.Get("/data.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "max-age=60");
        res.set_content("new", "text/plain");
    });
    server.Start();
    auto request = Make("/data.txt");
    // The files are planted after Make because the local path is derived when the URL is set. The
    // cache name has no extension, so the header file's name is the whole path plus its suffix.
    engine::testing::WriteFile(request->localFilePath, "old");
    engine::testing::WriteFile(request->localFilePath + "_headerInfo.txt", "{\r\n\t\"Cache-Control\":\"no-cache\"\r\n}");

    request->download();
    ASSERT_TRUE(RunUntilEnded());

    EXPECT_TRUE(Logged("DownloadRequest: Locally cached copy was out of date. Downloading remotely"));
    EXPECT_EQ(request->_pDownloadLocation(), DownloadLocation::REMOTE);
    EXPECT_EQ(engine::testing::ReadFile(request->localFilePath), "new");
    EXPECT_NE(engine::testing::ReadFile(request->localFilePath + "_headerInfo.txt").find("max-age=60"), std::string::npos);
    EXPECT_FALSE(request->doLocalDownload);
}

TEST_F(DownloadTest, TriesEachLocationFourTimesAndFailsOnHttpErrorsWithoutCachingThem) {
    // Rows: a missing resource and a server error are failed attempts, never cached bodies.
    const int statuses[] = {404, 500};
    std::atomic<int> hits = 0;
    server.server.Get(R"(/status/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        ++hits;
        res.status = std::stoi(req.matches[1]);
        res.set_content("error page", "text/html");
    });
    server.Start();

    for (int status : statuses) {
        hits = 0;
        outcome = {};
        // CountLogged looks at everything captured so far. Without clearing, the second status
        // would count 3 + 3 = 6 retries instead of 3.
        engine::Log::ClearCaptured();
        auto request = Make<DownloadRequest_RemoteWCaching>("/status/" + std::to_string(status));
        request->download();
        ASSERT_TRUE(RunUntilEnded()) << status;

        // Four hits are the first try plus three retries. The callbacks stay silent until the last
        // try has failed, hence a single failure in the outcome.
        EXPECT_EQ(hits, 4) << status;
        EXPECT_EQ(CountLogged("DownloadRequest: Retrying download..."), 3) << status;
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.statusAtCallback, DownloadStatus::FAILED);
        EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::FAILED);
        EXPECT_FALSE(request->hasLocalFile()) << status;
        EXPECT_FALSE(request->hasLocalHeaderFile()) << status;
    }
    EXPECT_TRUE(Logged("DownloadRequest: Error [HTTP 500 Internal Server Error]"));

    hits = 0;
    outcome = {};
    auto once = Make<DownloadRequest_RemoteOnly>("/status/500");
    // maxAttempts counts the retries after the first try, not the tries themselves, so 0 still
    // sends the request once.
    once->maxAttempts = 0;
    once->download();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(hits, 1);
}

TEST_F(DownloadTest, NeverCachesARejectedBody) {
    const std::string checker = Fixture("checker-8x8.png");
    const std::string small = Fixture("red-green-2x3.png");
    server.server.Get("/partial.txt", [](const httplib::Request&, httplib::Response& res) {
        res.status = 206;
        res.set_content("part", "text/plain");
    });
    server.server.Get("/checker.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(checker, "image/png");
    });
    server.server.Get("/small.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(small, "image/png");
    });
    server.Start();

    struct Row {
        const char* path;
        const char* message;  // empty: accepted
    };
    const Row rows[] = {{"/partial.txt", "DownloadRequest: Download had response code 206 ( partial content )"},
                        {"/checker.png", "DownloadRequest: Download had 8x8 pixel texture. Assuming failed/corrupt download."},
                        {"/small.png", ""}};
    for (const Row& row : rows) {
        outcome = {};
        auto request = Make<DownloadRequest_RemoteWCaching>(row.path);
        // The flag is on for each row. The 2x3 picture is still accepted and cached, which shows
        // that the check looks for exactly 8x8 pixels and does not turn away other small textures.
        request->doFail8x8Textures = true;
        request->download();
        ASSERT_TRUE(RunUntilEnded()) << row.path;
        const bool rejected = *row.message != '\0';
        EXPECT_EQ(outcome.failures, rejected ? 1 : 0) << row.path;
        EXPECT_EQ(request->hasLocalFile(), !rejected) << row.path;
        // The body and its header file must appear or stay away together; a header file left alone
        // would describe a copy that does not exist.
        EXPECT_EQ(request->hasLocalHeaderFile(), !rejected) << row.path;
        if (rejected) {
            EXPECT_TRUE(Logged(row.message)) << row.path;
        }
    }
}

TEST_F(DownloadTest, TimesOutOnlyAfterMoreThanTheTimeOutWithoutProgressAndAbortsTheTransfer) {
    server.server.Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        // The handler blocks here until TearDown opens the gate, which it does before stopping the
        // server so that this thread can finish.
        gate.Wait();
        res.set_content("late", "text/plain");
    });
    server.Start();
    auto request = Make<DownloadRequest_RemoteOnly>("/hold");
    request->maxAttempts = 0;
    // After this call, frames of zero length run for 0.05 s of real time. They let the request get
    // going without using up any of its time-out.
    request->download();
    // Frames of 0.25 s add up exactly: ten of them are exactly the 2.5 s time-out.
    engine::testing::PumpUntil([] { return false; }, 0.05, [this] { runtime.StepFrames(1, 0.0); });
    runtime.StepFrames(10, 0.25);
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::DOWNLOADING);
    EXPECT_EQ(outcome.failures, 0);

    // The limit must be exceeded, not just reached: 10 x 0.25 = 2.5 s is still allowed, and this
    // frame brings the total to 2.501 s.
    runtime.StepFrames(1, 0.001);
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::FAILED);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(Logged("DownloadRequest: Timed out after [2.5] seconds."));
    EXPECT_EQ(request->_pErrorString(), "Download request timed out");
    EXPECT_EQ(engine::WebRequest::ActiveCount(), 0u);  // the abandoned transfer was stopped
}

TEST_F(DownloadTest, ATrickleBelowOneHundredThousandthOfTheWholeDoesNotResetTheTimeOut) {
    constexpr std::size_t kWhole = 10'000'000;  // 100 bytes are 1/100000 of this; 10 are not
    // Shared with the server thread, which may outlive this body by a moment.
    auto trickled = std::make_shared<std::atomic<bool>>(false);
    // This gate decides when the ten bytes leave, while the fixture's gate holds back the rest
    // until TearDown.
    auto trickle = std::make_shared<engine::testing::Gate>();
    server.server.Get("/trickle", [this, trickled, trickle](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kWhole, "application/octet-stream",
                                 [this, trickled, trickle](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset == 0) {
                                         trickle->Wait();
                                         sink.write("0123456789", 10);
                                         *trickled = true;
                                         return true;
                                     }
                                     // The second call comes with offset 10. It blocks so that the
                                     // transfer stays open without progress, and the false it
                                     // returns once released ends the transfer short of the
                                     // announced length.
                                     gate.Wait();
                                     return false;
                                 });
    });
    server.Start();
    auto request = Make<DownloadRequest_RemoteOnly>("/trickle");
    request->maxAttempts = 0;
    request->download();
    // Uses up 6 x 0.25 = 1.5 s before the first byte arrives.
    runtime.StepFrames(6, 0.25);
    trickle->Open();
    // Waits until the client, not only the server, has seen the ten bytes. The frames have zero
    // length, so however long this takes in real time, the request's clock stays at 1.5 s.
    ASSERT_TRUE(engine::testing::PumpUntil(
        [&] { return *trickled && request->_engineWebRequest && request->_engineWebRequest->downloadedBytes() == 10; }, 5.0,
        [this] { runtime.StepFrames(1, 0.0); }));
    // Another 1.0 s makes exactly 2.5 s. Had the ten bytes restarted the count at 1.5 s, the
    // request would stand at only 1.001 s after the next short frame and would not fail there.
    runtime.StepFrames(4, 0.25);
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::DOWNLOADING);
    runtime.StepFrames(1, 0.001);  // 2.501 s since the start: the ten bytes did not count as progress
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::FAILED);
    EXPECT_TRUE(Logged("DownloadRequest: Timed out after [2.5] seconds."));
}

TEST_F(DownloadTest, ARetryAbortsTheTransferItAbandonsAndANegativeTimeOutNeverFires) {
    std::atomic<int> hits = 0;
    server.server.Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        gate.Wait();
        res.set_content("late", "text/plain");
    });
    server.Start();
    auto retried = Make<DownloadRequest_RemoteOnly>("/hold");
    retried->maxAttempts = 1;
    retried->download();
    // 11 x 0.25 = 2.75 s is past the limit of 2.5 s, so the first try times out and its one retry
    // begins.
    runtime.StepFrames(11, 0.25);
    EXPECT_TRUE(Logged("DownloadRequest: Retrying download..."));
    // One active transfer means that the retry is running and the first try was stopped. If it had
    // been left open, there would be two.
    EXPECT_EQ(engine::WebRequest::ActiveCount(), 1u);
    // The handler counts on its own thread, so the second hit can arrive a little after the frame
    // that sent it.
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return hits == 2; }));

    auto patient = Make<DownloadRequest_RemoteOnly>("/hold");
    patient->_requestTimeout = -1.0f;
    patient->download();
    runtime.StepSeconds(30.0, 0.25);
    // The status is checked instead of the outcome because both requests report to the same
    // outcome, and the other one runs out of tries during these 30 seconds.
    EXPECT_EQ(patient->_pCurrentStatus(), DownloadStatus::DOWNLOADING);
}

TEST_F(DownloadTest, SendsFormsJsonAndItsHeaders) {
    // Only POST is registered for this path, so a reply also proves that form fields or a JSON
    // body turn the request into a POST. The reply joins content type, X-Game header and body with
    // bars.
    server.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Game") + "|" + req.body,
                        "text/plain");
    });
    server.Start();

    auto form = Make<DownloadRequest_RemoteOnly>("/echo");
    form->formData.emplace_back("name", "Isle Club");
    form->formData.emplace_back("level", "3");
    form->formHeaders.emplace_back("X-Game", "isle");
    form->download();
    ASSERT_TRUE(RunUntilEnded());
    // In the posted body the space is escaped as %20, not as a plus sign.
    EXPECT_EQ(form->_pResponseString(), "application/x-www-form-urlencoded|isle|name=Isle%20Club&level=3");

    outcome = {};
    auto json = Make<DownloadRequest_RemoteOnly>("/echo");
    json->_postData = R"({"score":10})";
    json->download();
    ASSERT_TRUE(RunUntilEnded());
    // Nothing stands between the two bars because this request sets no X-Game header. The content
    // type follows from the use of _postData.
    EXPECT_EQ(json->_pResponseString(), R"(application/json||{"score":10})");
}

// ---------------------------------------------------------------------------------------------
// Local copies

TEST_F(DownloadTest, FallsBackFromAMissingPackagedCopyToTheUrlAndReadsAPackagedOne) {
    server.server.Get("/data.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("remote", "text/plain");
    });
    server.Start();

    auto missing = Make<DownloadRequest>("/data.txt");
    // Keeps the remote body out of the cache. The second request below has the same URL and thus
    // the same file name, so a stored copy could answer it in place of the packaged file.
    missing->doCacheDownload = false;
    missing->download();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(missing->_pDownloadLocation(), DownloadLocation::REMOTE);
    // All three retries belong to the packaged location. The switch to the URL is not logged as a
    // retry, and the remote download succeeds on its first try.
    EXPECT_EQ(CountLogged("DownloadRequest: Retrying download..."), 3);  // four packaged tries
    EXPECT_EQ(missing->_pResponseString(), "remote");

    outcome = {};
    auto packaged = Make<DownloadRequest>("/data.txt");
    // A packaged file is looked up under the flattened cache name, not under the last part of its
    // URL.
    engine::testing::WriteFile(engine::Application::streamingAssetsPath() + "/" + packaged->fileName, "packaged");
    packaged->download();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(packaged->_pDownloadLocation(), DownloadLocation::LOCAL_STREAMING);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(packaged->_pResponseString(), "packaged");
}

TEST_F(DownloadTest, LocalOnlyReadsTheBundleALocalFileUrlNames) {
    engine::ContentBundle bundle;
    bundle.AddText("Island", engine::ContentBundle::EntryKind::Scene, R"({"objects":[]})");
    const std::string path = runtime.dataFolder() + "/Android/Island.assetbundle";
    std::string error;
    std::filesystem::create_directories(runtime.dataFolder() + "/Android");
    ASSERT_TRUE(bundle.WriteFile(path, error)) << error;

    auto request = Make<DownloadRequest_LocalOnly>("file://" + path);
    request->SetAssetType(EDownloadAssetType::ASSET_BUNDLE);
    // A file URL names the file to read directly, so the local path is not built from the data
    // path and a flattened name.
    EXPECT_EQ(request->localFilePath, path);
    request->download();
    ASSERT_TRUE(RunUntilEnded());

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::SUCCEEDED);
    EXPECT_EQ(request->_pDownloadLocation(), DownloadLocation::LOCAL_PERSISTANT);
    ASSERT_NE(request->_pAssetBundle(), nullptr);
    EXPECT_EQ(request->_pAssetBundle()->FindText("Island"), R"({"objects":[]})");
    // The header file takes the bundle's name without its extension. None was written here, and
    // the request succeeds all the same: missing header info does not make a local copy fail.
    EXPECT_TRUE(Logged("DownloadRequest: Fetching local header info from [file://" + runtime.dataFolder() +
                       "/Android/Island_headerInfo.txt]"));
}

TEST_F(DownloadTest, AFailureCallbackNeverLeavesTheStatusSucceeded) {
    const std::string path = runtime.dataFolder() + "/stale.txt";
    engine::testing::WriteFile(path, "stale copy");
    // max-age=0 makes the copy out of date from the start. A local-only request has no remote
    // location to turn to, so it must end as failed even though the file itself was read.
    engine::testing::WriteFile(runtime.dataFolder() + "/stale_headerInfo.txt", "{\r\n\t\"Cache-Control\":\"max-age=0\"\r\n}");

    auto stale = Make<DownloadRequest_LocalOnly>("file://" + path);
    stale->download();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(outcome.failures, 1);
    // This status was recorded inside the callback, so it would expose a request that still said
    // SUCCEEDED while reporting its failure.
    EXPECT_EQ(outcome.statusAtCallback, DownloadStatus::FAILED);
    EXPECT_TRUE(Logged("DownloadRequest: Unable to download local file."));
    EXPECT_EQ(stale->_pResponseString(), "stale copy");  // the copy stays readable

    outcome = {};
    auto nothing = Make<DownloadRequest_LocalOnly>("file://" + runtime.dataFolder() + "/none.txt");
    nothing->download();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(outcome.statusAtCallback, DownloadStatus::FAILED);
    // The error names the packaged path although the URL pointed into the data folder: the
    // packaged location is the last one a local-only request tries.
    EXPECT_TRUE(Logged("DownloadRequest: Request failed [Cannot read local file [" +
                       engine::Application::streamingAssetsPath() + "/" + nothing->fileName + "]: no such file]"));
}

TEST_F(DownloadTest, JudgesFreshnessFromCacheControlAfterTheDateHeader) {
    const engine::DateTime date(2025, 7, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc);
    server.server.Get("/fresh", [&](const httplib::Request& req, httplib::Response& res) {
        // The query chooses the headers, so one handler serves all rows. Without "cc" no
        // Cache-Control is sent, which the last part of the test relies on.
        if (req.has_param("cc")) res.set_header("Cache-Control", req.get_param_value("cc"));
        res.set_header("Date", req.has_param("date") ? req.get_param_value("date") : date.ToString("r"));
        res.set_content("x", "text/plain");
    });
    server.Start();

    struct Row {
        const char* cacheControl;
        double secondsAfterDate;
        bool fresh;
    };
    // A copy is fresh while its age is below max-age: 299 s passes and 300 s does not. When
    // directives conflict, the later one decides, so "max-age=300, no-cache" is stale at 0 s while
    // the reverse order is fresh at 299 s. A header without max-age, such as "public", counts as
    // stale.
    const Row rows[] = {
        {"max-age=300", 0, true},     {"max-age=300", 299, true},  {"max-age=300", 300, false},
        {"max-age=0", 0, false},      {"no-cache", 0, false},      {"no-store", 0, false},
        {"public", 0, false},         {"max-age=300, no-cache", 0, false},
        {"no-cache, max-age=300", 299, true},
    };
    for (const Row& row : rows) {
        // Drops the clock frozen by the previous row, so that the download runs on the default
        // one.
        engine::DateTime::SetNowSource({});
        outcome = {};
        // The value has to be escaped because it holds "=", commas and spaces, and must come back
        // from the query unchanged.
        auto request = Make<DownloadRequest_RemoteOnly>("/fresh?cc=" + engine::Url::Escape(row.cacheControl), false);
        request->download();
        ASSERT_TRUE(RunUntilEnded()) << row.cacheControl;
        const std::int64_t now = date.AddSeconds(row.secondsAfterDate).Ticks();
        // Freezing the clock after the download makes the age exact, however long the transfer
        // took.
        engine::DateTime::SetNowSource([now] { return now; });
        EXPECT_EQ(request->_pIsCacheInDate(), row.fresh) << row.cacheControl << " +" << row.secondsAfterDate;
        EXPECT_EQ(request->_pDownloadDate(), date.ToLocalTime()) << row.cacheControl;
    }

    // No Cache-Control: never judged out of date. A date that does not read: the time of the check.
    const std::int64_t checked = date.AddDays(3).Ticks();
    // Here the clock is frozen before the request is made, so whichever moment is taken in place
    // of the unreadable date, the expected value is the same.
    engine::DateTime::SetNowSource([checked] { return checked; });
    outcome = {};
    auto plain = Make<DownloadRequest_RemoteOnly>("/fresh?date=soon", false);
    plain->download();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(plain->_pCacheTimeout(), engine::TimeSpan::Zero());
    // A zero timeout alone would look like max-age=0, which is stale at once. The flag tells that
    // no limit applies.
    EXPECT_FALSE(plain->doUseCacheTimeout);
    EXPECT_EQ(plain->_pDownloadDate(), engine::DateTime(checked).ToLocalTime());
}
