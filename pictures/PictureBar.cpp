/*
 * Builds the bar at full width and gives it to the root view, which owns it; the caller gets a
 * borrowed pointer.
 */
#include "pictures/PictureBar.h"

#include "kit/ui/NavigationBar.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

kit::NavigationBar* addPictureBar(kit::ViewController& screen)
{
    kit::View* root = screen.view();
    auto bar = std::make_unique<kit::NavigationBar>();
    bar->setFrame(kit::Rect::make(0, 0, root->bounds().width(), kit::NavigationBar::height));
    // Width follows the root view; the height stays fixed at the top.
    bar->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleBottomMargin);
    bar->show(&screen.navigationItem(), nullptr, {});
    return root->addSubview(std::move(bar));
}
