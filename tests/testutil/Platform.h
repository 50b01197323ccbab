#pragma once

#include <QtGlobal>

namespace zorbin::test {

// Whether the tests run as a Windows program (cross-built, under Wine): what Windows does its own
// way is checked its own way, in code that both builds compile.
#ifdef Q_OS_WIN
inline constexpr bool OnWindows = true;
#else
inline constexpr bool OnWindows = false;
#endif

} // namespace zorbin::test
