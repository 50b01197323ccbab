#pragma once

#include "common/Status.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

namespace zorbin {

// Hands work from the threads that make it to the threads that take it, first in first out. The
// one place where the program's threads wait for each other: a worker holds a queue and a thread,
// never a mutex and a condition of its own.
//
// Bounded: put() waits while the queue holds its capacity, counted in items or in the weights
// put() is given (bytes, rows), so that memory stays small when the takers are slower than the
// makers. An item heavier than the capacity still goes into an empty queue.
//
// Closable from either side. After close() put() refuses, and take() gives what is left and
// then nothing; a taker that wants no more calls cancel(), which also drops what is left, so a
// maker waiting for room goes on and learns it is not wanted. fail() keeps the first failure
// that either side met and closes the queue as close() does; status() then gives it.
//
// Every member may be called from any thread; a destroyed queue must have no thread in it.
template <typename T> class WorkQueue
{
public:
    static constexpr std::size_t Unbounded = std::numeric_limits<std::size_t>::max();

    explicit WorkQueue(std::size_t capacity) : m_capacity(capacity) {}
    WorkQueue(const WorkQueue &) = delete;
    WorkQueue &operator=(const WorkQueue &) = delete;

    // Puts `item` at the end, waiting while the queue is full. False when the queue is closed
    // (before or while waiting): the item is then dropped.
    bool put(T item, std::size_t weight = 1)
    {
        std::unique_lock lock(m_mutex);
        m_roomOrClosed.wait(lock, [this] { return m_held < m_capacity || isClosed(); });
        if (isClosed())
            return false;
        m_held += weight;
        m_items.emplace_back(std::move(item), weight);
        lock.unlock();
        m_itemOrClosed.notify_one();
        return true;
    }

    // Takes the first item, waiting while the queue is empty and open. Nothing when it is
    // closed and empty (or cancelled).
    std::optional<T> take()
    {
        std::unique_lock lock(m_mutex);
        m_itemOrClosed.wait(lock, [this] { return !m_items.empty() || isClosed(); });
        return takeFirst(lock);
    }

    // The first item when there is one, without waiting.
    std::optional<T> tryTake()
    {
        std::unique_lock lock(m_mutex);
        return takeFirst(lock);
    }

    // No more items will be put; those queued are still taken.
    void close()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closed.store(true, std::memory_order_relaxed);
        }
        m_itemOrClosed.notify_all();
        m_roomOrClosed.notify_all();
    }

    // Closes the queue and drops what it holds: the takers get nothing more.
    void cancel()
    {
        std::deque<std::pair<T, std::size_t>> dropped; // destroyed outside the lock
        {
            const std::lock_guard lock(m_mutex);
            m_closed.store(true, std::memory_order_relaxed);
            dropped.swap(m_items);
            m_held = 0;
        }
        m_itemOrClosed.notify_all();
        m_roomOrClosed.notify_all();
    }

    // Keeps `failure` when it is the first, and closes the queue.
    void fail(Status failure)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_status)
                m_status = std::move(failure);
        }
        close();
    }

    // The first failure given to fail(); ok when there was none.
    Status status() const
    {
        const std::lock_guard lock(m_mutex);
        return m_status;
    }

    // Whether the queue was closed (by close(), cancel() or fail()). Cheap enough to ask at
    // every step of a long loop.
    bool isClosed() const { return m_closed.load(std::memory_order_relaxed); }

private:
    std::optional<T> takeFirst(std::unique_lock<std::mutex> &lock)
    {
        if (m_items.empty())
            return std::nullopt;
        std::optional<T> item(std::move(m_items.front().first));
        m_held -= m_items.front().second;
        m_items.pop_front();
        lock.unlock();
        // Every maker waiting may fit now: they put items of different weights.
        m_roomOrClosed.notify_all();
        return item;
    }

    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_itemOrClosed;
    std::condition_variable m_roomOrClosed;
    std::deque<std::pair<T, std::size_t>> m_items; // with their weights
    std::size_t m_held = 0;                        // the weight of the items queued
    std::atomic<bool> m_closed{false};             // changed under the mutex
    Status m_status;
};

} // namespace zorbin
