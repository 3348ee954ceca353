/*
 * Puts a separator before each item but the first, so an empty list gives empty text.
 */
#include "app/common/in_words.h"

std::string ListInWords(const std::vector<std::string>& items, const char* last) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? std::string(" ") + last + " " : ", ";
    text += items[i];
  }
  return text;
}
