#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Object.h"

namespace kit {

class StoryboardSegue;
class View;
class ViewController;

// A storyboard: scenes (screens and containers), their views, navigation items and segues, described in
// a JSON resource ("<name>.storyboard"). Loading checks the whole file against the code: every class is
// registered, every outlet, action and segue the storyboard names exists on its class, and every outlet
// and segue a class requires is in its scene. A mismatch fails the load with a message naming the scene
// and the key.
class Storyboard : public Object {
public:
    struct LoadResult {
        std::shared_ptr<Storyboard> storyboard;
        std::string error; // meaningful when storyboard is null
    };

    // "<name>.storyboard" in the main bundle.
    static LoadResult storyboardWithName(const std::string& name);
    static LoadResult loadFromFile(const std::string& path);
    static LoadResult loadFromText(const std::string& name, const std::string& json);

    ~Storyboard() override;

    const std::string& name() const;
    std::shared_ptr<ViewController> instantiateInitialViewController();
    // None when the storyboard has no scene with that identifier.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier);

    // kit-internal: builds a screen's views into its root view and binds outlets and actions.
    void loadSceneView(ViewController& controller, View& root);
    // kit-internal: a new segue with a new destination; none when the scene has no such segue.
    std::shared_ptr<StoryboardSegue> makeSegue(ViewController& source, const std::string& identifier);

    struct Impl;

private:
    explicit Storyboard(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Registers kit's own view controller classes ("kit.ViewController", "kit.NavigationController",
// "kit.SplitViewController" and the others) with the class registry.
void registerKitClasses();

} // namespace kit
