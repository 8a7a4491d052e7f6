#pragma once

#include <sstream>
#include <string>

namespace Plugin
{
// The one exception of the blob renderer: a message built in the throw expression,
//     throw Exception() << "Failed to link: " << log;
class Exception
{
public:
    explicit Exception (std::string text = {}) : message (std::move (text)) {}

    template <typename Value>
    Exception& operator<< (const Value& value)
    {
        std::ostringstream stream;
        stream << value;
        message += stream.str();
        return *this;
    }

    const std::string& getMessage() const noexcept { return message; }

private:
    std::string message;
};
} // namespace Plugin
