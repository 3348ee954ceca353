// Lists written out for people: "a, b or c".
#pragma once
#include <string>
#include <vector>

// The items separated by commas, the last two by " `last` ": ListInWords({"a",
// "b", "c"}, "or") is "a, b or c".
std::string ListInWords(const std::vector<std::string>& items, const char* last);
