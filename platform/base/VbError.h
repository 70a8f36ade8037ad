#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace platform {

// The one error type that components raise: a number and a description.
class VbError : public std::runtime_error {
public:
    VbError(std::int32_t number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number),
          m_description(description) {}

    std::int32_t Number() const { return m_number; }
    const QString& Description() const { return m_description; }

private:
    std::int32_t m_number;
    QString m_description;
};

} // namespace platform
