#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// The comma text in which modules answer and batch lines are written.
//
// Joining: items separated by ","; an item containing a blank, a comma, a double quote or a
// control character is enclosed in double quotes with inner quotes doubled; a single empty item
// is written as "". Splitting is the loose reading that has always been used on such texts:
// unquoted items end at a comma or at any blank or control character, so an unquoted
// "Error: timeout" reads as the two items "Error:" and "timeout"; blanks around items are
// skipped, a comma right at the end adds an empty item, and a quoted item runs to its closing
// quote (to the end of the text when there is none).
std::string joinCommaText(std::span<const std::string> items);
std::vector<std::string> splitCommaText(std::string_view text);

// One item as the join writes it (quoted when needed).
std::string quoteCommaItem(std::string_view item);

} // namespace riq
