/*
 * Checks the queue that decides when download requests are sent. Download only files an entry and
 * returns its id; sending happens in later frames as the limit allows, while DownloadNow sends
 * within the call. Events carry the ids, so their order shows how entries followed one another.
 * The requests read small local files, so no server is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/GlobalDownloadQueue.h"
#include "tests/services/DownloadTestSupport.h"

using downloadtest::DownloadTest;

namespace {

class GlobalDownloadQueueTest : public DownloadTest {
protected:
    // A local-only request for a file of the runtime's data folder.
    std::shared_ptr<DownloadRequest_LocalOnly> LocalFile(const std::string& name) {
        const std::string path = runtime.dataFolder() + "/" + name;
        engine::testing::WriteFile(path, name);
        auto request = std::make_shared<DownloadRequest_LocalOnly>();
        request->requestUrl("file://" + path);
        // No header file is written for these files, so the request is told not to look for one.
        request->doLocalHeaderInfo = false;
        return request;
    }
};

}  // namespace

TEST_F(GlobalDownloadQueueTest, SendsQueuedDownloadsOneAfterAnotherUnderTheDefaultLimit) {
    GlobalDownloadQueue* queue = GlobalDownloadQueue::_pInstance();
    ASSERT_NE(queue, nullptr);
    std::vector<std::string> events;
    queue->_pOnDownloadStarted().Add([&](int id) { events.push_back("start " + std::to_string(id)); });
    queue->_pOnDownloadEnded().Add([&](int id) { events.push_back("end " + std::to_string(id)); });
    queue->_pOnAllDownloadsEnded().Add([&] { events.push_back("all"); });

    auto first = LocalFile("a.txt");
    auto second = LocalFile("b.txt");
    const int a = queue->Download(first);
    const int b = queue->Download(second);
    EXPECT_EQ(first->_pCurrentStatus(), DownloadStatus::NOT_DOWNLOADING);  // nothing is sent inside the call
    EXPECT_EQ(second->_pCurrentStatus(), DownloadStatus::NOT_DOWNLOADING);

    // One frame sends the first entry only: under the default limit the second must wait until the
    // first has ended.
    runtime.StepFrames(1);
    EXPECT_EQ(first->_pCurrentStatus(), DownloadStatus::DOWNLOADING);
    EXPECT_EQ(second->_pCurrentStatus(), DownloadStatus::NOT_DOWNLOADING);
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return queue->IsAllDownloadsEnded(); }, 5.0, [&] { runtime.StepFrames(1); }));

    EXPECT_EQ(first->_pResponseString(), "a.txt");
    EXPECT_EQ(second->_pResponseString(), "b.txt");
    // The end of the first comes before the start of the second, which proves that the two did not
    // overlap. "all" comes once, after the last entry, and not in the gap between them.
    const std::vector<std::string> expected = {"start " + std::to_string(a), "end " + std::to_string(a),
                                               "start " + std::to_string(b), "end " + std::to_string(b), "all"};
    EXPECT_EQ(events, expected);
}

TEST_F(GlobalDownloadQueueTest, DownloadNowSendsAtOnceBesideAnActiveDownload) {
    GlobalDownloadQueue* queue = GlobalDownloadQueue::_pInstance();
    auto active = LocalFile("a.txt");
    queue->Download(active);
    runtime.StepFrames(1);
    ASSERT_EQ(active->_pCurrentStatus(), DownloadStatus::DOWNLOADING);

    auto urgent = LocalFile("b.txt");
    queue->DownloadNow(urgent);
    // No frame has run since the call, so the request was sent by DownloadNow itself, although the
    // active download already fills the limit.
    EXPECT_EQ(urgent->_pCurrentStatus(), DownloadStatus::DOWNLOADING);
}

TEST_F(GlobalDownloadQueueTest, CancellingAnActiveDownloadEndsItsEntryAtOnce) {
    GlobalDownloadQueue* queue = GlobalDownloadQueue::_pInstance();
    std::vector<int> ended;
    queue->_pOnDownloadEnded().Add([&](int id) { ended.push_back(id); });
    auto request = LocalFile("a.txt");
    const int id = queue->Download(request);
    runtime.StepFrames(1);

    queue->CancelDownload(id);
    // The event fires inside CancelDownload. Only the queue's entry ends there, and the later
    // success of the request must not raise it a second time.
    EXPECT_EQ(ended, (std::vector<int>{id}));
    runtime.StepFrames(3);  // the request still finishes; its result changes nothing
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::SUCCEEDED);
    EXPECT_EQ(ended, (std::vector<int>{id}));
    EXPECT_TRUE(queue->IsAllDownloadsEnded(&ended));  // a group that was never used
}

TEST_F(GlobalDownloadQueueTest, ASecondInstanceHandsOverItsLimitAndIsDestroyed) {
    GlobalDownloadQueue* queue = GlobalDownloadQueue::_pInstance();
    engine::SceneObject* object = engine::SceneObject::Create("Another queue");
    // The object stays inactive while the component is added, so the limit of 4 is set before
    // activation starts the handover.
    object->SetActive(false);
    auto* newcomer = object->AddComponent<GlobalDownloadQueue>();
    newcomer->_maxConcurrentDownloads = 4;
    object->SetActive(true);
    runtime.StepFrames(1);

    EXPECT_EQ(GlobalDownloadQueue::_pInstance(), queue);
    EXPECT_EQ(queue->_maxConcurrentDownloads, 4);
    EXPECT_EQ(engine::SceneObject::Find("Another queue"), nullptr);

    // The running queue keeps the limit it was built with.
    auto first = LocalFile("a.txt");
    auto second = LocalFile("b.txt");
    queue->Download(first);
    queue->Download(second);
    runtime.StepFrames(1);
    // The field now reads 4, but one frame still sends only one download. With 4 in effect, both
    // would be downloading.
    EXPECT_EQ(second->_pCurrentStatus(), DownloadStatus::NOT_DOWNLOADING);
}
