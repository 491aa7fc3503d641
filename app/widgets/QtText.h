#pragma once

#include <QString>

#include <string>

namespace riq {

// The model speaks UTF-8 std::string, the widgets QString.
inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace riq
