#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace zorbin {

// The outcome of an operation that can fail in a way the user must hear about.
// A failure carries the description shown to the user as it stands (the fault box shows it
// verbatim), so it is written in the words of whoever detected the failure.
class [[nodiscard]] Status
{
public:
    Status() = default; // success

    static Status ok() { return {}; }
    static Status fault(QString description) { return Status(std::move(description)); }

    bool isOk() const { return !m_failed; }
    bool failed() const { return m_failed; }
    explicit operator bool() const { return isOk(); }
    const QString &description() const { return m_description; }

private:
    explicit Status(QString description) : m_description(std::move(description)), m_failed(true) {}

    QString m_description;
    bool m_failed = false;
};

// A value, or the Status that explains why there is none.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_status(std::move(failure)) { Q_ASSERT(!m_status.isOk()); }

    bool isOk() const { return m_value.has_value(); }
    bool failed() const { return !isOk(); }
    explicit operator bool() const { return isOk(); }
    const Status &status() const { return m_status; }

    T &value() &
    {
        Q_ASSERT(isOk());
        return *m_value;
    }
    const T &value() const &
    {
        Q_ASSERT(isOk());
        return *m_value;
    }
    T &&value() &&
    {
        Q_ASSERT(isOk());
        return std::move(*m_value);
    }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

private:
    std::optional<T> m_value;
    Status m_status;
};

// What an operation that may not apply gives: a value, the Status that explains why there is
// none, or neither when the operation declined (it does not apply here, and the caller takes
// another road). Declining is not a failure.
template <typename T> class [[nodiscard]] Attempt
{
public:
    static Attempt declined() { return Attempt(); }
    Attempt(T value) : m_result(std::move(value)) {}
    Attempt(Status failure) : m_result(std::move(failure)) {}
    Attempt(Result<T> result) : m_result(std::move(result)) {}

    bool wasDeclined() const { return !m_result.has_value(); }
    bool failed() const { return m_result && m_result->failed(); }
    bool isOk() const { return m_result && m_result->isOk(); }
    // Ok unless the operation failed.
    Status status() const { return failed() ? m_result->status() : Status::ok(); }

    T &value() &
    {
        Q_ASSERT(isOk());
        return m_result->value();
    }
    T &&value() &&
    {
        Q_ASSERT(isOk());
        return std::move(*m_result).value();
    }

private:
    Attempt() = default;

    std::optional<Result<T>> m_result;
};

} // namespace zorbin
