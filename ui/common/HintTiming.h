#pragma once

// When a button's hint shows and for how long, for every front end.
namespace gmvin::form {

// The mouse rests this long on a button before its hint shows.
inline constexpr int kHintDelayMs = 500;

// A shown hint disappears after this long.
inline constexpr int kHintShownMs = 2500;

}  // namespace gmvin::form
