/*
 * Turns a JSON storyboard into screens in two stages. Loading parses the text and checks the
 * scenes against the connections their classes declare, building each scene's views once as a
 * trial, and yields either a storyboard or a null one with a message for the first problem found.
 * After that, a controller is made from its scene together with its navigation item and the scenes
 * it contains, and its views are built later, when loadSceneView is called for it. A bar button
 * item that targets a view bridges these two steps: it waits in viewTargets until the view exists.
 * Segues look up their scene again by the source controller's scene id and make a new destination
 * each time.
 */
#include "kit/ui/Storyboard.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/Log.h"
#include "kit/qt/Convert.h"
#include "kit/qt/StoryboardViews.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TableViewController.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <map>
#include <set>

namespace kit {
namespace {

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

// A missing field and one that holds something other than a string both give an empty string, so
// callers treat empty as "not given". A number is not converted: a title of 5 reads as "".
std::string text(const QJsonObject& object, const char* name)
{
    return qt::toStdString(object.value(key(name)).toString());
}

// Whether an element that names an idiom exists on this device ("phone" also covers a device that
// does not answer the idiom question).
bool existsOnThisDevice(const QJsonObject& element)
{
    QString idiom = element.value(key("idiom")).toString();
    if (idiom.isEmpty())
        return true;
    bool pad = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
    // Only "pad" is compared, so an idiom other than "pad" counts as "not a pad".
    return idiom == key("pad") ? pad : !pad;
}

// Matching is exact and case-sensitive. An unknown kind gives nullopt, which loadFromText turns
// into a load failure.
std::optional<StoryboardSegue::Kind> segueKind(const QString& kind)
{
    if (kind == key("show"))
        return StoryboardSegue::Kind::Show;
    if (kind == key("showDetail"))
        return StoryboardSegue::Kind::ShowDetail;
    if (kind == key("presentModally"))
        return StoryboardSegue::Kind::PresentModally;
    if (kind == key("presentFormSheet"))
        return StoryboardSegue::Kind::PresentFormSheet;
    return std::nullopt;
}

// The table is built once, on the first call. Each result is a single flag, which buildView
// combines with the others by OR.
std::optional<unsigned> autoresizingFlag(const QString& name)
{
    static const std::map<QString, unsigned> flags = {
        { key("flexibleLeftMargin"), FlexibleLeftMargin },
        { key("flexibleWidth"), FlexibleWidth },
        { key("flexibleRightMargin"), FlexibleRightMargin },
        { key("flexibleTopMargin"), FlexibleTopMargin },
        { key("flexibleHeight"), FlexibleHeight },
        { key("flexibleBottomMargin"), FlexibleBottomMargin },
    };
    auto it = flags.find(name);
    return it == flags.end() ? std::nullopt : std::optional<unsigned>(it->second);
}

} // namespace

// What a loaded storyboard knows. loadFromText fills scenes and classes, and they stay unchanged
// afterwards, so references and iterators into them remain valid while controllers are made.
// viewTargets is the part that changes later: instantiateViewControllerWithIdentifier adds to it
// and loadSceneView removes from it.
struct Storyboard::Impl {
    std::string name;
    std::string initial;
    std::map<std::string, QJsonObject> scenes;
    std::map<std::string, ClassDescription> classes; // by scene
    // Bar button items whose action goes to a view of their screen: bound when that screen's view loads.
    struct ViewTarget {
        // Both pointers are weak, so a waiting entry keeps neither the screen nor the item alive.
        // The entry of a screen that has gone is removed when loadSceneView next goes through the
        // list, whichever screen it runs for.
        std::weak_ptr<Object> screen;
        std::weak_ptr<BarButtonItem> item;
        std::string view; // its id or outlet
        std::string selector;
    };
    std::vector<ViewTarget> viewTargets;

    // An unknown scene gets a shared empty set of connections, so callers can look names up
    // without a null check.
    const Connections& connectionsOf(const std::string& sceneId) const
    {
        static const Connections none;
        auto it = classes.find(sceneId);
        return it == classes.end() ? none : it->second.connections;
    }

    // The prefix of messages about a scene, for example: Main.storyboard: scene "login"
    // (app.LoginScreen). An unknown scene leaves the parentheses empty.
    std::string where(const std::string& sceneId) const
    {
        auto it = scenes.find(sceneId);
        std::string className = it == scenes.end() ? std::string() : text(it->second, "class");
        return name + ".storyboard: scene \"" + sceneId + "\" (" + className + ")";
    }
};

namespace {

// Everything a scene names that its class must answer for.
struct SceneNames {
    std::vector<std::string> outlets;
    std::vector<std::string> actions;
    std::vector<std::string> triggeredSegues; // segues that bar button items trigger
    // Actions that bar button items send to a view of the scene: the view's id or outlet and the selector.
    std::vector<std::pair<std::string, std::string>> viewActions;
};

// Walks the view and its subviews to the bottom. Elements are collected whatever idiom they name,
// so the result of the checks in loadFromText does not depend on the device that loads the
// storyboard.
void collectViewNames(const QJsonObject& view, SceneNames& names)
{
    if (QString outlet = view.value(key("outlet")).toString(); !outlet.isEmpty())
        names.outlets.push_back(qt::toStdString(outlet));
    for (const QJsonValue& action : view.value(key("actions")).toArray())
        names.actions.push_back(text(action.toObject(), "selector"));
    for (const QJsonValue& subview : view.value(key("subviews")).toArray())
        collectViewNames(subview.toObject(), names);
}

void collectItemNames(const QJsonObject& navigationItem, SceneNames& names)
{
    for (const char* side : { "leftBarButtonItems", "rightBarButtonItems" }) {
        for (const QJsonValue& value : navigationItem.value(key(side)).toArray()) {
            QJsonObject item = value.toObject();
            if (QString outlet = item.value(key("outlet")).toString(); !outlet.isEmpty())
                names.outlets.push_back(qt::toStdString(outlet));
            QString action = item.value(key("action")).toString();
            // An item with a target sends its action to a view, so the selector is kept out of
            // names.actions; otherwise loadFromText would demand it from the controller class. An
            // empty action without a target is simply no action, while one with a target is still
            // recorded and has to be answered by that view.
            if (item.contains(key("target")))
                names.viewActions.emplace_back(text(item, "target"), qt::toStdString(action));
            else if (!action.isEmpty())
                names.actions.push_back(qt::toStdString(action));
            if (QString segue = item.value(key("segue")).toString(); !segue.isEmpty())
                names.triggeredSegues.push_back(qt::toStdString(segue));
        }
    }
}

// Builds one view from its element, without its subviews, outlet or actions; the callers add
// those. An unknown class or a builder that makes nothing gives null, while other problems are
// reported and the rest of the element is still applied. The caller decides what a report means:
// loadFromText fails the load with it, loadSceneView logs it.
std::unique_ptr<View> buildView(const QJsonObject& element, const std::function<void(const std::string&)>& report)
{
    std::string className = element.contains(key("class")) ? text(element, "class") : "View";
    const qt::StoryboardViewBuilder* builder = qt::storyboardViewBuilder(className);
    if (!builder) {
        report("view class \"" + className + "\" is not known");
        return nullptr;
    }
    qt::StoryboardProperties properties(element.value(key("properties")).toObject(), report);
    std::unique_ptr<View> view = (*builder)(properties);
    if (!view)
        return nullptr;
    QJsonArray frame = element.value(key("frame")).toArray();
    // An absent frame is accepted and leaves the view the frame its builder gave it. A frame that
    // is present but does not have four entries is reported and not applied.
    if (frame.size() == 4)
        view->setFrame(Rect::make(frame[0].toDouble(), frame[1].toDouble(), frame[2].toDouble(), frame[3].toDouble()));
    else if (element.contains(key("frame")))
        report("\"frame\" must be [x, y, width, height]");
    // Starts from no flags and is set even when the element lists none, so it replaces whatever
    // mask the builder left. For example, "flexibleWidth" with "flexibleHeight" gives both bits,
    // and an unknown name adds nothing.
    unsigned mask = AutoresizingNone;
    for (const QJsonValue& flag : element.value(key("autoresizing")).toArray()) {
        if (auto value = autoresizingFlag(flag.toString()))
            mask |= *value;
        else
            report("unknown autoresizing flag \"" + qt::toStdString(flag.toString()) + "\"");
    }
    view->setAutoresizingMask(mask);
    // These properties are read from the element itself, while the class's own come from its
    // "properties" object. Each one is set only if given, so the builder's value stands otherwise.
    qt::StoryboardProperties common(element, report);
    if (auto color = common.color("backgroundColor"))
        view->setBackgroundColor(*color);
    if (auto hidden = common.boolean("hidden"))
        view->setHidden(*hidden);
    if (auto alpha = common.number("alpha"))
        view->setAlpha(*alpha);
    if (auto tag = common.number("tag"))
        view->setTag(static_cast<int>(*tag));
    return view;
}

// The scenes a container scene holds directly.
std::vector<std::string> containedScenes(const QJsonObject& scene)
{
    // Segue destinations are not counted. Two scenes may lead to each other by segues, because a
    // destination is made only when makeSegue is called, while contained scenes are made together
    // with their container.
    std::vector<std::string> contained;
    if (scene.contains(key("rootViewController")))
        contained.push_back(text(scene, "rootViewController"));
    for (const QJsonValue& child : scene.value(key("viewControllers")).toArray())
        contained.push_back(qt::toStdString(child.toString()));
    return contained;
}

// Whether the scene holds itself, directly or further down; the path is what leads back to it.
bool containsItself(const std::map<std::string, QJsonObject>& scenes, const std::string& sceneId,
    std::vector<std::string>& path)
{
    // Lets the walk enter each scene once. Without it, a loop that does not pass through sceneId
    // would never end: checking A in A > B > C > B, the second B is already visited, so the walk
    // stops and answers false. That loop is found when B itself is checked.
    std::set<std::string> visited;
    std::function<bool(const std::string&)> walk = [&](const std::string& current) {
        auto it = scenes.find(current);
        if (it == scenes.end())
            return false;
        for (const std::string& child : containedScenes(it->second)) {
            path.push_back(child);
            // On success the path is left as it stands, and on failure the child is taken off
            // again. The starting scene is not part of it: for A > B > A the path is B, A, and the
            // caller puts A in front.
            if (child == sceneId || (visited.insert(child).second && walk(child)))
                return true;
            path.pop_back();
        }
        return false;
    };
    return walk(sceneId);
}

// What a control or bar button item that triggers a segue does: asks the screen, then performs it. The screen
// is held weakly, since it owns the control.
std::function<void(Object*)> segueTrigger(ViewController& screen, std::string identifier)
{
    // The screen must already be owned by a shared pointer when this is called. Otherwise the weak
    // pointer is empty from the start and the trigger does nothing.
    std::weak_ptr<Object> weakScreen = screen.weak_from_this();
    ViewController* raw = &screen;
    return [weakScreen, raw, identifier = std::move(identifier)](Object* sender) {
        // The weak pointer is to Object and serves to tell whether the screen still exists; the
        // segue methods are called through the ViewController pointer, which must not be touched
        // once the lock fails.
        if (!weakScreen.lock())
            return;
        if (raw->shouldPerformSegueWithIdentifier(identifier, sender))
            raw->performSegueWithIdentifier(identifier, sender);
    };
}

} // namespace

Storyboard::Storyboard(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}

// Defaulted here rather than where the class is declared, because destroying the Impl needs its
// full definition.
Storyboard::~Storyboard() = default;

const std::string& Storyboard::name() const
{
    return m_impl->name;
}

Storyboard::LoadResult Storyboard::storyboardWithName(const std::string& name)
{
    auto path = Bundle::mainBundle().pathForResource(name, "storyboard");
    if (!path)
        return { nullptr,
            name + ".storyboard: not found in the app bundle (" + Bundle::mainBundle().resourcePath() + ")" };
    return loadFromFile(*path);
}

Storyboard::LoadResult Storyboard::loadFromFile(const std::string& path)
{
    QFile file(qt::toQString(path));
    // The storyboard is named after the file without its extension: a path ending in
    // "Main.storyboard" gives "Main", and messages add ".storyboard" again.
    std::string name = std::filesystem::path(path).stem().string();
    if (!file.open(QIODevice::ReadOnly))
        return { nullptr, path + ": cannot be read" };
    QByteArray bytes = file.readAll();
    return loadFromText(name, bytes.toStdString());
}

// Checks the whole text before handing out a storyboard and returns at the first failure. Scenes
// are checked in the order of their ids, not in the order of the text. App classes that the scenes
// name have to be registered before this is called.
Storyboard::LoadResult Storyboard::loadFromText(const std::string& name, const std::string& json)
{
    // Has to come before the class checks below, since scenes may name the kit's own controllers,
    // such as "kit.NavigationController".
    registerKitClasses();
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return { nullptr,
            name + ".storyboard: not valid JSON at offset " + std::to_string(parseError.offset) + ": "
                + qt::toStdString(parseError.errorString()) };
    // A document whose root is an array gives an empty object here, so it is turned down below for
    // having no scenes.
    QJsonObject root = document.object();
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    impl->initial = text(root, "initialScene");
    QJsonObject scenes = root.value(key("scenes")).toObject();
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
        impl->scenes.emplace(qt::toStdString(it.key()), it.value().toObject());

    auto fail = [&](const std::string& message) { return LoadResult { nullptr, message }; };
    if (impl->scenes.empty())
        return fail(name + ".storyboard: has no scenes");
    if (!impl->scenes.count(impl->initial))
        return fail(name + ".storyboard: the initial scene \"" + impl->initial + "\" does not exist");

    for (const auto& [sceneId, scene] : impl->scenes) {
        std::string where = impl->where(sceneId);
        std::string className = text(scene, "class");
        // The class is checked by its description alone: no screen is made, so no app code runs.
        ClassDescription& description = impl->classes[sceneId];
        // Passes the entry stored in classes rather than a copy, so the description stays with the
        // storyboard and connectionsOf can answer from it later.
        if (!ClassRegistry::shared().describe(className, description))
            return fail(where + ": class \"" + className + "\" is not a registered view controller class");
        // Answers nullopt when the target exists and a finished failure otherwise, which the
        // caller returns as it is.
        auto needScene = [&](const char* field, const std::string& target) -> std::optional<LoadResult> {
            if (!impl->scenes.count(target))
                return fail(where + ": " + field + " names the scene \"" + target + "\", which does not exist");
            return std::nullopt;
        };
        if (scene.contains(key("rootViewController"))) {
            // The check goes one way: a navigation class without a rootViewController still loads,
            // and its controller is then made without a root being set.
            if (description.container != ContainerKind::Navigation)
                return fail(where + ": rootViewController is given but the class is not a navigation controller");
            if (auto failed = needScene("rootViewController", text(scene, "rootViewController")))
                return *failed;
        }
        if (scene.contains(key("viewControllers"))) {
            if (description.container != ContainerKind::Split)
                return fail(where + ": viewControllers are given but the class is not a split view controller");
            for (const QJsonValue& child : scene.value(key("viewControllers")).toArray()) {
                if (auto failed = needScene("viewControllers", qt::toStdString(child.toString())))
                    return *failed;
            }
        }
        // Instantiating a scene also instantiates the scenes it contains, so a loop here would
        // recurse without end. If A has B as its root and B lists A, the message shows "A" > "B" >
        // "A".
        if (std::vector<std::string> path; containsItself(impl->scenes, sceneId, path)) {
            std::string chain = "\"" + sceneId + "\"";
            for (const std::string& step : path)
                chain += " > \"" + step + "\"";
            return fail(where + ": contains itself (" + chain + ")");
        }

        const Connections& connections = description.connections;
        SceneNames names;
        collectViewNames(scene.value(key("view")).toObject(), names);
        collectItemNames(scene.value(key("navigationItem")).toObject(), names);
        std::set<std::string> segueIds;
        for (const QJsonValue& value : scene.value(key("segues")).toArray()) {
            QJsonObject segue = value.toObject();
            std::string identifier = text(segue, "identifier");
            if (!segueKind(segue.value(key("kind")).toString()))
                return fail(where + ": segue \"" + identifier + "\" has an unknown kind \"" + text(segue, "kind")
                    + "\"");
            if (auto failed = needScene(("segue \"" + identifier + "\"").c_str(), text(segue, "destination")))
                return *failed;
            // Segues may share an identifier, for instance one per idiom; makeSegue picks the
            // first that exists on the device.
            segueIds.insert(identifier);
        }
        for (const auto& outlet : names.outlets) {
            if (!connections.findOutlet(outlet))
                return fail(where + ": outlet \"" + outlet + "\" is not an outlet of the class");
        }
        // The opposite direction of the check above: outlets the class marks as required must be
        // named by some view or item, while the others may stay unconnected.
        for (const auto& outlet : connections.outlets()) {
            if (outlet.required
                && std::find(names.outlets.begin(), names.outlets.end(), outlet.name) == names.outlets.end())
                return fail(where + ": outlet \"" + outlet.name + "\" is not connected in the storyboard");
        }
        for (const auto& action : names.actions) {
            if (!connections.findAction(action))
                return fail(where + ": action \"" + action + "\" is not an action of the class");
        }
        // Segues the class declares must be in the scene. The scene may hold more than those,
        // since a control can trigger a segue the class never mentions.
        for (const auto& segue : connections.segues()) {
            if (!segueIds.count(segue))
                return fail(where + ": segue \"" + segue + "\" is not in the scene");
        }
        for (const auto& segue : names.triggeredSegues) {
            if (!segueIds.count(segue))
                return fail(where + ": a bar button item triggers the segue \"" + segue
                    + "\", which is not in the scene");
        }
        // Build the views once, so that unknown view classes, bad properties and outlets of the wrong type
        // show now rather than when the screen first opens.
        std::string problem;
        // Keeps the first problem and drops later ones, since the load fails with a single
        // message.
        auto report = [&](const std::string& message) {
            if (problem.empty())
                problem = message;
        };
        // Each trial view stands alone, without a parent, and is destroyed when its call returns.
        // Views for both idioms are built, so a mistake in a pad-only view also shows on a phone.
        // If a view cannot be built, its subviews are not checked.
        std::function<void(const QJsonObject&)> check = [&](const QJsonObject& element) {
            auto view = buildView(element, report);
            if (!view)
                return;
            if (QString outlet = element.value(key("outlet")).toString(); !outlet.isEmpty()) {
                const Connections::Outlet* slot = connections.findOutlet(qt::toStdString(outlet));
                if (slot && !slot->accepts(view.get()))
                    report("outlet \"" + qt::toStdString(outlet) + "\" is of another type than the view \""
                        + text(element, "class") + "\"");
            }
            for (const QJsonValue& action : element.value(key("actions")).toArray()) {
                QJsonObject binding = action.toObject();
                // The empty handler is never meant to run; adding it to the trial view is how to
                // learn whether the view has the event.
                if (!view->addAction(text(binding, "event"), [](Object*) {}))
                    report("view \"" + text(element, "class") + "\" has no event \"" + text(binding, "event") + "\"");
            }
            // loadSceneView fills byId by the same rule, an id first and the outlet name if there
            // is none. The two must stay alike, or a target accepted here would not be found when
            // the real view loads.
            std::string id = element.contains(key("id")) ? text(element, "id") : text(element, "outlet");
            for (auto target = names.viewActions.begin(); target != names.viewActions.end();) {
                // An entry is removed once a view with its name also answers the selector, so a
                // right name with a wrong selector stays in the list and fails the load below.
                if (target->first == id && qt::storyboardViewAction(*view, target->second))
                    target = names.viewActions.erase(target);
                else
                    ++target;
            }
            for (const QJsonValue& subview : element.value(key("subviews")).toArray())
                check(subview.toObject());
        };
        // Starts at the subviews because the root view is not built from the storyboard:
        // loadSceneView receives it from its caller and only sets it up.
        for (const QJsonValue& subview : scene.value(key("view")).toObject().value(key("subviews")).toArray())
            check(subview.toObject());
        if (!problem.empty())
            return fail(where + ": " + problem);
        // What is left names no view of the scene that answers the action.
        if (!names.viewActions.empty()) {
            const auto& [target, selector] = names.viewActions.front();
            return fail(where + ": a bar button item sends \"" + selector + "\" to \"" + target
                + "\", which is no view of the scene with that action");
        }
    }
    return { std::shared_ptr<Storyboard>(new Storyboard(std::move(impl))), {} };
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController()
{
    return instantiateViewControllerWithIdentifier(m_impl->initial);
}

// Makes a new controller on each call, without building its views. The result is null when the
// scene does not exist or its class does not give a ViewController.
std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier)
{
    auto it = m_impl->scenes.find(identifier);
    if (it == m_impl->scenes.end())
        return nullptr;
    const QJsonObject& scene = it->second;
    auto controller = std::dynamic_pointer_cast<ViewController>(ClassRegistry::shared().create(text(scene, "class")));
    if (!controller)
        return nullptr;
    auto self = std::static_pointer_cast<Storyboard>(shared_from_this());
    // Gives the controller its scene id, by which loadSceneView and makeSegue find the scene
    // again. Without it neither could do anything for this controller.
    controller->setStoryboardScene(self, identifier);
    // Set only when the scene gives one, so a title chosen by the controller's own constructor
    // survives.
    if (scene.contains(key("title")))
        controller->setTitle(text(scene, "title"));
    if (text(scene, "presentation") == "formSheet")
        controller->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    else if (text(scene, "presentation") == "overFullScreen")
        controller->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);

    // The navigation item and its bar button items belong to the screen from the start.
    const Connections& connections = m_impl->connectionsOf(identifier);
    QJsonObject navigationItem = scene.value(key("navigationItem")).toObject();
    if (navigationItem.contains(key("title")))
        controller->navigationItem().setTitle(text(navigationItem, "title"));
    auto makeItems = [&](const char* side) {
        NavigationItem::Items items;
        for (const QJsonValue& value : navigationItem.value(key(side)).toArray()) {
            QJsonObject element = value.toObject();
            // An item for another device is never made, so its outlet is not assigned either.
            if (!existsOnThisDevice(element))
                continue;
            // A missing title and an empty one are kept apart: the first passes nullopt, the
            // second an empty string.
            auto item = std::make_shared<BarButtonItem>(element.contains(key("title"))
                    ? std::optional<std::string>(text(element, "title"))
                    : std::nullopt,
                text(element, "style") == "done" ? BarButtonItemStyle::Done : BarButtonItemStyle::Plain);
            if (element.contains(key("enabled")))
                item->setEnabled(element.value(key("enabled")).toBool());
            if (element.contains(key("image")))
                item->setImageName(text(element, "image"));
            // The view that should receive the action does not exist yet, so the item is put on
            // the waiting list and loadSceneView binds it. Without a target, the action goes to
            // the controller and can be bound at once.
            if (element.contains(key("target")))
                m_impl->viewTargets.push_back({ controller, item, text(element, "target"), text(element, "action") });
            else if (const auto* action = connections.findAction(text(element, "action")))
                item->setAction(action->boundTo(*controller));
            // A segue triggered by the item runs when no action is bound.
            std::string segue = text(element, "segue");
            if (!segue.empty() && !item->hasAction()) {
                item->setAction(segueTrigger(*controller, segue));
            }
            // Has to come before the move into items below, which leaves the local pointer null.
            // The outlet is handed a plain pointer, while the shared pointer goes into the list
            // for the navigation item.
            if (const auto* outlet = connections.findOutlet(text(element, "outlet")))
                outlet->assign(*controller, item.get());
            items.push_back(std::move(item));
        }
        return items;
    };
    controller->navigationItem().setLeftBarButtonItems(makeItems("leftBarButtonItems"));
    controller->navigationItem().setRightBarButtonItems(makeItems("rightBarButtonItems"));
    if (navigationItem.contains(key("backBarButtonItem"))) {
        QJsonObject back = navigationItem.value(key("backBarButtonItem")).toObject();
        controller->navigationItem().setBackBarButtonItem(std::make_shared<BarButtonItem>(text(back, "title"),
            BarButtonItemStyle::Plain));
    }

    if (auto* navigation = dynamic_cast<NavigationController*>(controller.get())) {
        // Makes the contained scene by the same method. The recursion ends because loadFromText
        // turned down scenes that contain themselves.
        if (auto root = instantiateViewControllerWithIdentifier(text(scene, "rootViewController")))
            navigation->setViewControllers({ root }, false);
    }
    if (auto* split = dynamic_cast<SplitViewController*>(controller.get())) {
        std::vector<std::shared_ptr<ViewController>> children;
        for (const QJsonValue& child : scene.value(key("viewControllers")).toArray()) {
            // Keeps the order of the scene's list. A child that cannot be made is left out, so the
            // children after it move up one place.
            if (auto made = instantiateViewControllerWithIdentifier(qt::toStdString(child.toString())))
                children.push_back(std::move(made));
        }
        split->setViewControllers(std::move(children));
    }
    return controller;
}

// Fills the root view of a controller that came from this storyboard: first the subviews with
// their outlets and actions, then the waiting bar button items, then the control-triggered segues.
// The last two look views up in byId, so they must follow the build. Problems are logged and the
// rest of the screen is still built.
void Storyboard::loadSceneView(ViewController& controller, View& root)
{
    auto it = m_impl->scenes.find(controller.sceneId());
    if (it == m_impl->scenes.end())
        return;
    QJsonObject element = it->second.value(key("view")).toObject();
    std::string where = m_impl->where(controller.sceneId());
    auto report = [&](const std::string& problem) { NSLog(where + ": " + problem); };
    QJsonArray size = element.value(key("size")).toArray();
    // The root gets its size before the scene's subviews are added, so their frames are not
    // affected by this change of size.
    if (size.size() == 2)
        root.setFrame(Rect::make(0, 0, size[0].toDouble(), size[1].toDouble()));
    qt::StoryboardProperties common(element, report);
    if (auto color = common.color("backgroundColor"))
        root.setBackgroundColor(*color);

    const Connections& connections = m_impl->connectionsOf(controller.sceneId());
    std::map<std::string, View*> byId;
    std::function<void(View&, const QJsonObject&)> build = [&](View& parent, const QJsonObject& parentElement) {
        for (const QJsonValue& value : parentElement.value(key("subviews")).toArray()) {
            QJsonObject child = value.toObject();
            // Leaves out the whole branch, since the subviews are only reached through build on
            // their parent. Names in it never enter byId.
            if (!existsOnThisDevice(child))
                continue;
            auto made = buildView(child, report);
            if (!made)
                continue;
            // The parent takes ownership; the plain pointer kept for outlets and byId is good only
            // while the view stays in the tree.
            View* view = parent.addSubview(std::move(made));
            std::string outlet = text(child, "outlet");
            // No type check is needed here, because loadFromText already tried each outlet against
            // a view built from the same element.
            if (const auto* slot = connections.findOutlet(outlet))
                slot->assign(controller, view);
            std::string id = child.contains(key("id")) ? text(child, "id") : outlet;
            // If two views share a name, the one built later takes it, and targets and triggers go
            // to that one.
            if (!id.empty())
                byId[id] = view;
            for (const QJsonValue& action : child.value(key("actions")).toArray()) {
                QJsonObject binding = action.toObject();
                if (const auto* handler = connections.findAction(text(binding, "selector")))
                    view->addAction(text(binding, "event"), handler->boundTo(controller));
            }
            build(*view, child);
        }
    };
    build(root, element);
    // Bar button items of this screen that send their action to one of these views.
    auto& targets = m_impl->viewTargets;
    for (auto target = targets.begin(); target != targets.end();) {
        auto screen = target->screen.lock();
        // An entry of another living screen is still waiting for that screen's own view, so it
        // stays. Entries of this controller and of screens that have gone fall through and are
        // erased.
        if (screen && screen.get() != &controller) {
            ++target;
            continue;
        }
        auto item = target->item.lock();
        auto found = byId.find(target->view);
        // The view can be missing although the storyboard was checked, because it may belong to
        // the other idiom. The item is then left as it is and its entry is dropped.
        if (screen && item && found != byId.end())
            item->setAction(qt::storyboardViewAction(*found->second, target->selector));
        target = targets.erase(target);
    }
    // Segues triggered by a control of this view.
    for (const QJsonValue& value : it->second.value(key("segues")).toArray()) {
        QJsonObject segue = value.toObject();
        std::string trigger = text(segue, "trigger");
        // A segue without a trigger is not tied to a control; it is performed from code or by a
        // bar button item.
        if (trigger.empty() || !existsOnThisDevice(segue))
            continue;
        auto found = byId.find(trigger);
        if (found == byId.end())
            continue;
        std::string identifier = text(segue, "identifier");
        std::string event = segue.contains(key("event")) ? text(segue, "event") : "touchUpInside";
        // The control remembers the identifier, not this segue element, and the segue is looked up
        // again when it is performed.
        found->second->addAction(event, segueTrigger(controller, identifier));
    }
}

// Gives null when the source has no scene in this storyboard, when no segue matches on this
// device, or when the destination cannot be made.
std::shared_ptr<StoryboardSegue> Storyboard::makeSegue(ViewController& source, const std::string& identifier)
{
    auto it = m_impl->scenes.find(source.sceneId());
    if (it == m_impl->scenes.end())
        return nullptr;
    for (const QJsonValue& value : it->second.value(key("segues")).toArray()) {
        QJsonObject segue = value.toObject();
        // With two segues called "detail", the first for "pad" and the second for "phone", a phone
        // passes over the first and uses the second. If both exist on the device, the first one
        // wins.
        if (text(segue, "identifier") != identifier || !existsOnThisDevice(segue))
            continue;
        auto destination = instantiateViewControllerWithIdentifier(text(segue, "destination"));
        auto kind = segueKind(segue.value(key("kind")).toString());
        if (!destination || !kind)
            return nullptr;
        return std::make_shared<StoryboardSegue>(identifier, *kind, source.sharedFromThis(), destination);
    }
    return nullptr;
}

void registerKitClasses()
{
    // The static's initialiser runs the registrations once, on the first call; later calls do
    // nothing, so loadFromText can call this for each storyboard. The registered names are the
    // ones scenes write in "class".
    static const bool registered = [] {
        registerClass<ViewController>("kit.ViewController");
        registerClass<NavigationController>("kit.NavigationController");
        registerClass<SplitViewController>("kit.SplitViewController");
        registerClass<TableViewController>("kit.TableViewController");
        return true;
    }();
    (void)registered;
}

} // namespace kit
