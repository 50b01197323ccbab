// The queue that every worker thread of the program takes its work from: order, bounds, closing
// from either side and the first failure, with makers and takers on threads of their own (this
// program also runs under the thread sanitizer).
#include "platform/WorkQueue.h"

#include "testutil/TestMain.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

using namespace zorbin;
using namespace std::chrono_literals;

namespace {

// Long enough for a thread that is not held back to have put its item.
constexpr auto Settle = 100ms;

// How a queue is closed while a maker waits for room and a taker will come after.
enum class Closing { Close, Cancel, Fail };

} // namespace

class WorkQueueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Items of two makers reach two takers each once, every maker's in the order it put them.
    void everyItemOnceInOrder()
    {
        constexpr int PerMaker = 20000;
        WorkQueue<std::pair<int, int>> queue(16); // maker, number
        std::vector<std::vector<std::pair<int, int>>> taken(2);
        std::atomic<int> refused{0};
        std::vector<std::thread> threads;
        for (int maker = 0; maker < 2; ++maker)
            threads.emplace_back([&queue, &refused, maker] {
                for (int n = 0; n < PerMaker; ++n)
                    refused += !queue.put({maker, n});
            });
        for (auto &mine : taken)
            threads.emplace_back([&queue, &mine] {
                while (auto item = queue.take())
                    mine.push_back(*item);
            });
        threads[0].join();
        threads[1].join();
        queue.close();
        threads[2].join();
        threads[3].join();
        QCOMPARE(refused.load(), 0);
        std::vector<int> seen(2, 0);
        for (const auto &mine : taken) {
            std::vector<int> last(2, -1);
            for (const auto &[maker, n] : mine) {
                QVERIFY(n > last[maker]); // a taker sees a maker's items in order
                last[maker] = n;
                ++seen[maker];
            }
        }
        QCOMPARE(seen, std::vector<int>(2, PerMaker));
        QVERIFY(!queue.take());
    }

    // A maker waits while the queue holds its capacity, in items or in the weights given; an
    // item heavier than the capacity goes into an empty queue.
    void makerWaitsWhileFull_data()
    {
        QTest::addColumn<std::size_t>("capacity");
        QTest::addColumn<std::vector<std::size_t>>("weights"); // the last waits for a take
        QTest::newRow("items") << std::size_t(2) << std::vector<std::size_t>{1, 1, 1};
        QTest::newRow("weights") << std::size_t(10) << std::vector<std::size_t>{6, 3, 4, 1};
        QTest::newRow("heavier than the capacity") << std::size_t(4) << std::vector<std::size_t>{9, 1};
    }
    void makerWaitsWhileFull()
    {
        QFETCH(std::size_t, capacity);
        QFETCH(std::vector<std::size_t>, weights);
        WorkQueue<int> queue(capacity);
        std::atomic<int> put{0};
        std::thread maker([&] {
            for (std::size_t i = 0; i < weights.size() && queue.put(int(i), weights[i]); ++i)
                ++put;
        });
        std::this_thread::sleep_for(Settle);
        QCOMPARE(put.load(), int(weights.size()) - 1);
        QCOMPARE(queue.take(), std::optional<int>(0));
        maker.join();
        QCOMPARE(put.load(), int(weights.size()));
        for (int i = 1; i < int(weights.size()); ++i)
            QCOMPARE(queue.tryTake(), std::optional<int>(i));
        QCOMPARE(queue.tryTake(), std::nullopt); // an empty queue does not wait
    }

    // Closed while a maker waits for room: the maker is refused, and a taker gets what is left
    // (nothing after a cancel); only fail() leaves a failure, the first of those given.
    void closedWhileAMakerWaits_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("close") << Closing::Close;
        QTest::newRow("cancel") << Closing::Cancel;
        QTest::newRow("fail") << Closing::Fail;
    }
    void closedWhileAMakerWaits()
    {
        QFETCH(Closing, closing);
        WorkQueue<std::unique_ptr<int>> queue(1);
        QVERIFY(queue.put(std::make_unique<int>(1)));
        std::atomic<int> refused{-1};
        std::thread maker([&] { refused = queue.put(std::make_unique<int>(2)) ? 0 : 1; });
        std::this_thread::sleep_for(Settle);
        QCOMPARE(refused.load(), -1);
        QVERIFY(!queue.isClosed());
        switch (closing) {
        case Closing::Close:
            queue.close();
            break;
        case Closing::Cancel:
            queue.cancel();
            break;
        case Closing::Fail:
            queue.fail(Status::fault(QStringLiteral("the first")));
            queue.fail(Status::fault(QStringLiteral("the second")));
            break;
        }
        maker.join();
        QCOMPARE(refused.load(), 1);
        QVERIFY(queue.isClosed());
        QVERIFY(!queue.put(std::make_unique<int>(3)));
        const auto left = queue.take();
        QCOMPARE(bool(left), closing != Closing::Cancel);
        if (left)
            QCOMPARE(**left, 1);
        QVERIFY(!queue.take());
        QCOMPARE(queue.status().description(),
                 closing == Closing::Fail ? QStringLiteral("the first") : QString());
    }

    // Takers waiting on an empty queue go on when it is closed, with nothing.
    void waitingTakersEndAtTheClose()
    {
        WorkQueue<int> queue(WorkQueue<int>::Unbounded);
        std::atomic<int> ended{0};
        std::vector<std::thread> takers;
        for (int n = 0; n < 3; ++n)
            takers.emplace_back([&] {
                while (queue.take()) {
                }
                ++ended;
            });
        QVERIFY(queue.put(7));
        std::this_thread::sleep_for(Settle);
        QCOMPARE(ended.load(), 0);
        queue.close();
        for (std::thread &taker : takers)
            taker.join();
        QCOMPARE(ended.load(), 3);
        QVERIFY(queue.status().isOk());
    }
};

ZORBIN_TEST_CLASS(WorkQueueTest)
#include "WorkQueueTest.moc"
