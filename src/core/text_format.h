#pragma once
// Fills "{0}", "{1}", ... in a text with the arguments, as the game's messages and log lines
// are written ("Event_{0}_Raised_on_{1}"). A marker without an argument is left as it is.

#include <initializer_list>
#include <string>
#include <string_view>

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);
