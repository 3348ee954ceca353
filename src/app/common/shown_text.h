// Names and values in one-line messages, as the user typed them: a control
// character is escaped, so that a name holding a newline cannot split the
// line or pass for another message.
#pragma once
#include <string>

// The text as it is when it holds no control character, else in the
// shell's $'...' form ($'my\npictures'), which gives it back when typed.
std::string Shown(const std::string& text);
// The text in single quotes ('my pictures'), or in the $'...' form.
std::string Quoted(const std::string& text);
// The text with its control characters escaped as in the $'...' form
// (my\npictures), and nothing else changed: a message that stays one line.
std::string OneLine(const std::string& text);
