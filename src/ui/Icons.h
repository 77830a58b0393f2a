#pragma once

namespace lightfoot::icons {

// The game's icons: glyphs of the icon font (Material Design Icons) as UTF-8 text, which any
// engine::Text draws from the icon font (Text::iconColor tints them), alone or inside a caption
// ("for " + Coin + " 1500"). The browser build packs only the glyphs named here: its font
// subset is cut from this list.
inline constexpr const char* Coin = "\uF178";
inline constexpr const char* Key = "\uF306";
inline constexpr const char* Lock = "\uF33E";
inline constexpr const char* Star = "\uF4CE";
inline constexpr const char* StarEmpty = "\uF4D2";
inline constexpr const char* Gift = "\uF2A1";
inline constexpr const char* Pause = "\uF3E4";
inline constexpr const char* Play = "\uF40A";
inline constexpr const char* Settings = "\uF493";
inline constexpr const char* Skins = "\uF53F";
inline constexpr const char* Sound = "\uF57E";
inline constexpr const char* SoundOff = "\uF581";
inline constexpr const char* Music = "\uF387";
inline constexpr const char* MusicOff = "\uF38A";
inline constexpr const char* Back = "\uF04D";
inline constexpr const char* Video = "\uF567";
inline constexpr const char* Check = "\uF12C";
inline constexpr const char* Cross = "\uF156";
inline constexpr const char* Trophy = "\uF538";
inline constexpr const char* Calendar = "\uF0ED";
inline constexpr const char* Flame = "\uF238";

}  // namespace lightfoot::icons
