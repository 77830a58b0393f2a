#pragma once

namespace lightfoot {

class ConnectionScreen;
class NoticeView;
class ReviewScreen;
class ScreenLayout;

// The widgets of the dialogs and notices over the other screens: the rating dialog, the lost
// connection and the line of notices about the player's files.
void LayoutReview(ScreenLayout& ui, ReviewScreen& screen);
void LayoutConnection(ScreenLayout& ui, ConnectionScreen& screen);
void LayoutNoticeView(ScreenLayout& ui, NoticeView& view);

}  // namespace lightfoot
