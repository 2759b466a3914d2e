#pragma once

namespace kit {
class NavigationBar;
class ViewController;
} // namespace kit

// The picture screens are presented on their own, without a navigation controller, and bring their own bar:
// a navigation bar across the top of the screen's root view whose top item is the screen's navigation item
// (with the close and save items the storyboard gives it). The storyboard lays the screen's views out below it.
kit::NavigationBar* addPictureBar(kit::ViewController& screen);
