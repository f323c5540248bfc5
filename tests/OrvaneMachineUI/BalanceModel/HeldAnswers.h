// Calls that wait until the test answers them, oldest first: a fake service's operation returns
// `wait()` and the test hands each caller its value with `answer`.
#pragma once

#include <QFuture>
#include <QPromise>

#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::testing {

template <typename T> class HeldAnswers {
public:
    QFuture<T> wait()
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        m_waiting.push_back(promise);
        return promise->future();
    }
    void answer(const T &value)
    {
        ASSERT_FALSE(m_waiting.empty()) << "nothing is waiting for this answer";
        const auto promise = m_waiting.front();
        m_waiting.pop_front();
        promise->addResult(value);
        promise->finish();
    }
    qsizetype waiting() const { return qsizetype(m_waiting.size()); }

private:
    std::deque<std::shared_ptr<QPromise<T>>> m_waiting;
};

} // namespace orvane::testing
