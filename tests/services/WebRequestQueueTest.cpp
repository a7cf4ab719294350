/*
 * Drives a WebRequestQueue by hand: a test queues fake requests, calls Update() for each queue
 * step and Finish() to deliver a result, so neither network nor clock decides the order. The
 * fixture's handlers log the queue's events into `sent`, `ended` and `allEnded`, while Queue()
 * logs the ids it was given. Sends are counted on the fakes themselves, so a test can tell a
 * queued request from a started one. Since a request stays active until it is finished or
 * cancelled, the order of Update() and Finish() calls is what each case checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "services/WebRequestQueue.h"
#include "engine/testing/TestRuntime.h"

using TavikEngine::WebRequestQueue;

namespace {

// A request the test ends by hand.
class FakeRequest : public IWebRequest {
public:
    // Only counts, so the entry stays active until Finish(); a repeated send would show as 2.
    void Send() override { ++sends; }
    engine::EventToken _pOnResultAdd(std::function<void()> callback) override { return _result.Add(std::move(callback)); }
    void _pOnResultRemove(engine::EventToken token) override { _result.Remove(token); }
    [[nodiscard]] std::string ToString() const override { return "FakeRequest"; }
    // Runs the callbacks still registered before it returns, so tests can check the queue's
    // reaction on the next line.
    void Finish() { _result.Invoke(); }

    int sends = 0;

private:
    engine::Event<> _result;
};

class WebRequestQueueTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        queue._pOnRequestSent().Add([this](int id) { sent.push_back(id); });
        queue._pOnResponseReceived().Add([this](int id) { ended.push_back(id); });
        queue._pOnAllResponsesReceived().Add([this] { ++allEnded; });
    }

    // Ids pile up across calls: after Queue(2) and Queue(1), ids[2] belongs to the second batch.
    // The returned pointers let the test finish each request later.
    std::vector<std::shared_ptr<FakeRequest>> Queue(int count, WebRequestQueue::GroupId group = nullptr) {
        std::vector<std::shared_ptr<FakeRequest>> requests;
        for (int i = 0; i < count; ++i) {
            requests.push_back(std::make_shared<FakeRequest>());
            ids.push_back(queue.SendRequest(requests.back(), group));
        }
        return requests;
    }

    WebRequestQueue queue{"TestQueue"};
    std::vector<int> ids;
    std::vector<int> sent;
    std::vector<int> ended;
    int allEnded = 0;
};

}  // namespace

TEST_F(WebRequestQueueTest, StartsTheNextRequestOnlyAfterTheActiveOneReports) {
    auto requests = Queue(2);
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
    EXPECT_EQ(requests[0]->sends + requests[1]->sends, 0);  // nothing goes out inside the call

    queue.Update();
    // A second step with request 0 still active shows that the default limit of 1 counts active
    // requests, not starts per step.
    queue.Update();
    EXPECT_EQ(requests[0]->sends, 1);
    EXPECT_EQ(requests[1]->sends, 0);

    requests[0]->Finish();
    EXPECT_EQ(ended, (std::vector<int>{0}));
    EXPECT_EQ(requests[1]->sends, 0);  // waits for the queue's next step
    queue.Update();
    EXPECT_EQ(requests[1]->sends, 1);

    requests[1]->Finish();
    EXPECT_EQ(sent, (std::vector<int>{0, 1}));
    EXPECT_EQ(ended, (std::vector<int>{0, 1}));
    // Once, not twice: request 1 was still waiting when request 0 ended.
    EXPECT_EQ(allEnded, 1);
    EXPECT_TRUE(queue.IsAllResponsesReceived());
}

TEST_F(WebRequestQueueTest, StartsAsManyRequestsPerStepAsTheLimitAllows) {
    // Rows: the default, a larger limit, no limit, and a limit of 0 that starts nothing.
    struct Row {
        int limit;
        int started;
    };
    const Row rows[] = {{1, 1}, {2, 2}, {-1, 4}, {0, 0}};
    for (const Row& row : rows) {
        // A new queue for each row, so active requests from the row before can't use up its limit.
        WebRequestQueue limited("Limited");
        limited.SetMaxConcurrentDownloads(row.limit);
        std::vector<std::shared_ptr<FakeRequest>> requests;
        for (int i = 0; i < 4; ++i) {
            requests.push_back(std::make_shared<FakeRequest>());
            limited.SendRequest(requests.back());
        }
        limited.Update();
        int started = 0;
        for (const auto& request : requests) started += request->sends;
        EXPECT_EQ(started, row.started) << "limit " << row.limit;
    }
}

TEST_F(WebRequestQueueTest, SendsANowEntryInsideTheCallWhateverTheLimitOrPause) {
    queue.SetMaxConcurrentDownloads(0);
    queue.PauseRequests(true, this);
    auto waiting = Queue(1);
    auto now = std::make_shared<FakeRequest>();

    const int id = queue.SendRequestNow(now);
    EXPECT_EQ(now->sends, 1);
    EXPECT_EQ(sent, (std::vector<int>{id}));
    // With the pause lifted, the limit alone holds the waiting request back.
    queue.PauseRequests(false, this);
    queue.Update();
    EXPECT_EQ(waiting[0]->sends, 0);  // a limit of 0 starts nothing else

    now->Finish();
    EXPECT_EQ(ended, (std::vector<int>{id}));
    EXPECT_FALSE(queue.IsAllResponsesReceived());
}

TEST_F(WebRequestQueueTest, StaysPausedWhileAnyRequesterAsks) {
    // Only the addresses matter: each one identifies a separate requester, and the values are
    // never read.
    int first = 0;
    int second = 0;
    auto requests = Queue(1);
    queue.PauseRequests(true, &first);
    queue.PauseRequests(true, &second);
    queue.Update();
    EXPECT_EQ(requests[0]->sends, 0);

    queue.PauseRequests(false, &first);
    queue.Update();
    EXPECT_EQ(requests[0]->sends, 0);

    queue.PauseRequests(false, &second);
    queue.Update();
    EXPECT_EQ(requests[0]->sends, 1);
}

TEST_F(WebRequestQueueTest, CancellingAnActiveEntryEndsItAtOnceAndIgnoresItsLaterResult) {
    auto requests = Queue(2);
    queue.Update();
    queue.CancelRequest(ids[0]);
    EXPECT_EQ(ended, (std::vector<int>{ids[0]}));

    // If the late result still counted, `ended` would hold ids[0] twice.
    requests[0]->Finish();  // the request was already sent; its result changes nothing
    EXPECT_EQ(ended, (std::vector<int>{ids[0]}));
    queue.Update();
    EXPECT_EQ(requests[1]->sends, 1);  // the cancelled entry no longer holds the slot
}

TEST_F(WebRequestQueueTest, CancelsAGroupOrEmptiesTheWholeQueueWithoutEvents) {
    int group = 0;
    int otherGroup = 0;
    auto grouped = Queue(2, &group);
    auto other = Queue(1, &otherGroup);
    EXPECT_FALSE(queue.IsAllResponsesReceived(&group));
    EXPECT_TRUE(queue.IsAllResponsesReceived(&ended));  // a group never used

    // Neither request was sent, yet each one raises its ended event, in queue order.
    queue.CancelRequests(&group);
    EXPECT_EQ(ended, (std::vector<int>{ids[0], ids[1]}));
    EXPECT_TRUE(queue.IsAllResponsesReceived(&group));

    // Without a group the entries are dropped silently: `ended` stays at 2 though a third request
    // was waiting.
    queue.CancelRequests();
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(allEnded, 0);
    EXPECT_TRUE(queue.IsAllResponsesReceived());
    queue.Update();
    EXPECT_EQ(other[0]->sends, 0);
}
