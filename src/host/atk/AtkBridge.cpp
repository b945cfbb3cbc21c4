// The accessibility bridge over ATK and its AT-SPI adaptor: a library the program opens only
// when assistive technologies are on. Every ATK and GLib call happens on the bridge's own
// thread, which runs GLib's default main context; the main thread only hands over snapshots
// (host/AccessibilityBridge.h).
#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/AccessibilityBridge.h"

namespace sortaval::a11y {
namespace {

// What one accessible object holds: the node as the snapshot gave it, and its place.
struct Entry {
    std::string key;
    plat::AccessibleNode node;
    // Ordered as in the snapshot that is shown. SetChildren takes and drops these references, and
    // Finalize drops those still held at the end.
    std::vector<AtkObject*> children;  // each holds a reference
    // Stays -1 until SetChildren first places the object under a parent.
    int indexInParent = -1;
    // Set when a snapshot no longer has the node's key. The object itself lives on while a reader
    // holds a reference, and its methods then answer with no actions, no focus and an empty
    // rectangle.
    bool defunct = false;
    // True for the application object alone, which stands for no node of a snapshot, so its states
    // and extents cannot come from node.
    bool root = false;
};

// The parent instance must be the first member: GObject casts between the two types by
// reinterpreting the same pointer.
struct NodeObject {
    AtkObject parent;
    Entry* entry;
};

struct NodeObjectClass {
    AtkObjectClass parent;
};

class AtkBridge;
// ATK's callbacks get no user data, so they reach the bridge through this pointer; it is null
// before Run starts and after it ends.
AtkBridge* theBridge = nullptr;  // the one bridge; set and read on its thread

// Takes a gpointer because ATK calls in with AtkObject, AtkComponent or AtkAction pointers. For a
// GObject all of these are the address of the same instance, so one cast serves them all.
Entry& EntryOf(gpointer object) {
    return *reinterpret_cast<NodeObject*>(object)->entry;
}

GType NodeObjectType();

// --- AtkObject --------------------------------------------------------------------------

gint NChildren(AtkObject* object) {
    return static_cast<gint>(EntryOf(object).children.size());
}

// The caller owns the returned reference and must drop it, hence the g_object_ref. An index
// outside the list gives nullptr.
AtkObject* RefChild(AtkObject* object, gint index) {
    const Entry& e = EntryOf(object);
    if (index < 0 || static_cast<std::size_t>(index) >= e.children.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(e.children[static_cast<std::size_t>(index)]));
}

gint IndexInParent(AtkObject* object) {
    return EntryOf(object).indexInParent;
}

// Shared by RefStateSet and UpdateNode, so the states an object reports and the changes it
// announces agree. A bit may stand for two ATK states: when kAccEnabled goes, both ENABLED and
// SENSITIVE are announced as lost.
constexpr std::pair<std::uint32_t, AtkStateType> kStates[] = {
    {plat::kAccEnabled, ATK_STATE_ENABLED},     {plat::kAccEnabled, ATK_STATE_SENSITIVE},
    {plat::kAccFocusable, ATK_STATE_FOCUSABLE}, {plat::kAccFocused, ATK_STATE_FOCUSED},
    {plat::kAccDefault, ATK_STATE_DEFAULT},     {plat::kAccCheckable, ATK_STATE_CHECKABLE},
    {plat::kAccChecked, ATK_STATE_CHECKED},     {plat::kAccActive, ATK_STATE_ACTIVE},
    {plat::kAccModal, ATK_STATE_MODAL},         {plat::kAccShowing, ATK_STATE_SHOWING},
    {plat::kAccShowing, ATK_STATE_VISIBLE},
};

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const Entry& e = EntryOf(object);
    // A defunct object reports this one state and nothing of its last node, which no longer
    // describes anything on the screen.
    if (e.defunct) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    if (e.root) return set;
    for (const auto& [bit, state] : kStates)
        if (e.node.states & bit) atk_state_set_add_state(set, state);
    return set;
}

AtkRole RoleOf(plat::AccessibleRole role) {
    switch (role) {
        case plat::AccessibleRole::Frame: return ATK_ROLE_FRAME;
        case plat::AccessibleRole::Dialog: return ATK_ROLE_DIALOG;
        case plat::AccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
        case plat::AccessibleRole::ToggleButton: return ATK_ROLE_TOGGLE_BUTTON;
        case plat::AccessibleRole::MenuBar: return ATK_ROLE_MENU_BAR;
        case plat::AccessibleRole::Menu: return ATK_ROLE_MENU;
        case plat::AccessibleRole::MenuItem: return ATK_ROLE_MENU_ITEM;
        case plat::AccessibleRole::Label: return ATK_ROLE_LABEL;
        case plat::AccessibleRole::Chart: return ATK_ROLE_CHART;
    }
    // Reached only by a value that is none of the enumerators above.
    return ATK_ROLE_UNKNOWN;
}

void Finalize(GObject* object);

// Kept by ClassInit so that Finalize can chain up to AtkObject's own finalizer.
GObjectClass* nodeParentClass = nullptr;

void ClassInit(gpointer klass, gpointer) {
    nodeParentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    auto* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = NChildren;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = IndexInParent;
    atk->ref_state_set = RefStateSet;
}

void InstanceInit(GTypeInstance* instance, gpointer) {
    // GObject hands out zeroed memory and runs no C++ constructors, so the strings and vectors
    // live in an Entry made with new, which Finalize deletes.
    reinterpret_cast<NodeObject*>(instance)->entry = new Entry;
}

void Finalize(GObject* object) {
    Entry* e = &EntryOf(object);
    // Lets go of the children first; one that nobody else holds is finalized in turn. The parent
    // class's finalizer comes last, as it tears down the AtkObject part.
    for (AtkObject* child : e->children) g_object_unref(child);
    delete e;
    nodeParentClass->finalize(object);
}

// --- AtkComponent and AtkAction ---------------------------------------------------------

void Extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
             AtkCoordType coords);
gboolean GrabFocus(AtkComponent* component);

void ComponentInit(gpointer iface, gpointer) {
    auto* c = static_cast<AtkComponentIface*>(iface);
    c->get_extents = Extents;
    c->grab_focus = GrabFocus;
}

// The one test of whether an object can be pressed; the name, the description and DoAction all go
// by it, so a defunct object loses its action everywhere at once.
gint NActions(AtkAction* action) {
    const Entry& e = EntryOf(action);
    return e.node.pressable && !e.defunct ? 1 : 0;
}

// ATK does not free the returned text, so it has to be a literal or something else that outlives
// the call.
const gchar* ActionName(AtkAction* action, gint index) {
    return index == 0 && NActions(action) == 1 ? "click" : nullptr;
}

const gchar* ActionDescription(AtkAction* action, gint index) {
    if (index != 0 || NActions(action) != 1) return nullptr;
    return EntryOf(action).node.role == plat::AccessibleRole::ToggleButton ? "Checks or clears it"
                                                                           : "Presses it";
}

gboolean DoAction(AtkAction* action, gint index);

void ActionInit(gpointer iface, gpointer) {
    auto* a = static_cast<AtkActionIface*>(iface);
    a->get_n_actions = NActions;
    a->get_name = ActionName;
    a->get_description = ActionDescription;
    a->do_action = DoAction;
}

// Registers the type on the first call and returns the same id afterwards; GLib refuses a second
// registration under the same name. The interfaces must be added before the first instance is
// made.
GType NodeObjectType() {
    static GType type = 0;
    if (type != 0) return type;
    GTypeInfo info{};
    info.class_size = sizeof(NodeObjectClass);
    info.class_init = ClassInit;
    info.instance_size = sizeof(NodeObject);
    info.instance_init = InstanceInit;
    type = g_type_register_static(ATK_TYPE_OBJECT, "SortavalAccessible", &info, GTypeFlags(0));
    GInterfaceInfo component{ComponentInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    GInterfaceInfo action{ActionInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
    // No init function, as no method of AtkWindow is overridden; the interface is there for its
    // signals, such as create, activate and destroy, which Apply and UpdateNode emit.
    GInterfaceInfo window{nullptr, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_WINDOW, &window);
    return type;
}

// --- the toolkit's part of ATK: the root and the event listeners ------------------------

AtkObject* GetRoot();

const gchar* ToolkitName() {
    return "Sortaval";
}

const gchar* ToolkitVersion() {
    return "1";
}

// The adaptor hears ATK's signals through emission hooks, named "Toolkit:Type:signal".
struct Listener {
    guint signal;
    gulong hook;
};
std::map<guint, Listener> listeners;
guint lastListener = 0;

// Splits, for example, "Gtk:AtkObject:state-change" into three parts, looks the signal up on the
// type and hooks it. The first part must be present but is not compared with anything. Returns 0
// when a part is missing or the type or signal is unknown.
guint AddGlobalListener(GSignalEmissionHook listener, const gchar* eventType) {
    gchar** parts = g_strsplit(eventType, ":", 3);
    guint id = 0;
    if (parts[0] && parts[1] && parts[2]) {
        const GType type = g_type_from_name(parts[1]);
        const guint signal = type ? g_signal_lookup(parts[2], type) : 0;
        if (signal != 0) {
            // The hook owns the copy of the event name and frees it with g_free when it is
            // removed.
            const gulong hook =
                g_signal_add_emission_hook(signal, 0, listener, g_strdup(eventType), g_free);
            // Incremented before use, so the first id is 1 and 0 stays free to mean failure.
            id = ++lastListener;
            listeners[id] = {signal, hook};
        }
    }
    g_strfreev(parts);
    return id;
}

void RemoveGlobalListener(guint id) {
    const auto it = listeners.find(id);
    if (it == listeners.end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    listeners.erase(it);
}

void InstallUtil() {
    // This class reference is never given back, so the functions set here stay in place.
    auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = GetRoot;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
    util->add_global_event_listener = AddGlobalListener;
    util->remove_global_event_listener = RemoveGlobalListener;
    // The types whose signals the adaptor listens to.
    g_type_class_unref(g_type_class_ref(ATK_TYPE_OBJECT));
    // Taking a reference initialises the interface, and that creates its signals. Without it
    // AddGlobalListener could not find them by name.
    g_type_default_interface_unref(g_type_default_interface_ref(ATK_TYPE_COMPONENT));
    g_type_default_interface_unref(g_type_default_interface_ref(ATK_TYPE_WINDOW));
}

// --- the bridge -------------------------------------------------------------------------

class AtkBridge : public Bridge {
public:
    AtkBridge(Program* program, std::string appName)
        : program_(program), appName_(std::move(appName)) {}

    ~AtkBridge() override {
        {
            // Set under the lock so that a Publish from now on queues no further work.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Quit from within the loop: a quit before the loop runs would be lost.
        if (loop_ && startOk_)
            g_idle_add_full(G_PRIORITY_HIGH, &AtkBridge::QuitLoop, loop_, nullptr);
        // Also needed after a failed start, when Run returns without entering the loop: destroying
        // a joinable std::thread ends the program.
        if (thread_.joinable()) thread_.join();
    }
    AtkBridge(const AtkBridge&) = delete;
    AtkBridge& operator=(const AtkBridge&) = delete;

    // On the calling thread: starts the bridge's thread and waits until it has registered
    // with the accessibility bus, or failed to.
    bool Start() {
        // Locked before the thread starts and released by the wait, which lets Run store its
        // result. The predicate covers both an early notification and a spurious wake-up.
        std::unique_lock lock(mutex_);
        thread_ = std::thread([this] { Run(); });
        started_.wait(lock, [this] { return startDone_; });
        return startOk_;
    }

    void Publish(std::shared_ptr<const Snapshot> snapshot) override {
        std::lock_guard lock(mutex_);
        // Replaces a snapshot not yet applied. If three arrive before the idle callback runs, only
        // the third is shown, and the changes are worked out against what was shown before.
        latest_ = std::move(snapshot);
        // Before the start has succeeded the snapshot is only stored; Run queues it once the
        // adaptor is up.
        if (applyQueued_ || stopping_ || !startOk_) return;
        applyQueued_ = true;
        g_idle_add_full(G_PRIORITY_DEFAULT, &AtkBridge::ApplyLatest, this, nullptr);
    }

    AtkObject* Root() const { return root_; }
    const Snapshot* Shown() const { return shown_.get(); }
    void Ask(Request request, const std::string& key) { program_->Ask(request, key); }

private:
    void Run() {
        // Must come before the adaptor starts: it asks ATK for the root, and GetRoot answers
        // through this pointer and root_.
        theBridge = this;
        InstallUtil();
        root_ = ATK_OBJECT(g_object_new(NodeObjectType(), nullptr));
        EntryOf(root_).root = true;
        atk_object_set_role(root_, ATK_ROLE_APPLICATION);
        atk_object_set_name(root_, appName_.c_str());
        g_set_prgname(appName_.c_str());
        const bool ok = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
        // Made before startDone_ is set under the lock, so the destructor, on another thread, sees
        // a valid loop after Start has returned.
        loop_ = g_main_loop_new(nullptr, FALSE);
        {
            std::lock_guard lock(mutex_);
            startOk_ = ok;
            startDone_ = true;
            // A snapshot published while startOk_ was still false got no idle callback, so it is
            // queued here.
            if (ok && latest_ && !applyQueued_) {
                applyQueued_ = true;
                g_idle_add_full(G_PRIORITY_DEFAULT, &AtkBridge::ApplyLatest, this, nullptr);
            }
        }
        started_.notify_all();
        if (ok) {
            g_main_loop_run(loop_);
            atk_bridge_adaptor_cleanup();
        }
        // Drops the map's references after the adaptor is cleaned up; the root still holds its own
        // children until it is finalized.
        for (auto& [key, object] : objects_) g_object_unref(object);
        objects_.clear();
        g_object_unref(root_);
        root_ = nullptr;
        g_main_loop_unref(loop_);
        theBridge = nullptr;
    }

    static gboolean QuitLoop(gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }

    static gboolean ApplyLatest(gpointer self) {
        auto* bridge = static_cast<AtkBridge*>(self);
        std::shared_ptr<const Snapshot> snapshot;
        {
            std::lock_guard lock(bridge->mutex_);
            // Cleared in the same locked section that reads latest_. A Publish after it queues a
            // new callback, so no snapshot is left waiting unseen.
            bridge->applyQueued_ = false;
            snapshot = bridge->latest_;
        }
        // Outside the lock, so Publish on the main thread does not wait while signals go out to
        // listeners.
        if (snapshot) bridge->Apply(snapshot);
        return G_SOURCE_REMOVE;
    }

    // The key ties a node to its object across snapshots, so a reader keeps the same object while
    // the node changes. The reference from g_object_new belongs to the map.
    AtkObject* ObjectFor(const std::string& key, bool& made) {
        const auto it = objects_.find(key);
        made = it == objects_.end();
        if (!made) return it->second;
        AtkObject* object = ATK_OBJECT(g_object_new(NodeObjectType(), nullptr));
        EntryOf(object).key = key;
        objects_.emplace(key, object);
        return object;
    }

    static void UpdateNode(AtkObject* object, const plat::AccessibleNode& node, bool made,
                           const Snapshot& was, const Snapshot& now) {
        Entry& e = EntryOf(object);
        const plat::AccessibleNode old = e.node;
        // Stored before any signal goes out, because a listener may read the object back from
        // within the signal.
        e.node = node;
        // These are indices into that snapshot's node list and mean nothing later; Entry::children
        // holds the structure instead.
        e.node.children.clear();
        // Compared first because ATK's setters send a change notice themselves.
        if (made || old.role != node.role) atk_object_set_role(object, RoleOf(node.role));
        if (made || old.name != node.name) atk_object_set_name(object, node.name.c_str());
        if (made || old.description != node.description)
            atk_object_set_description(object, node.description.c_str());
        // A new object has no earlier state to differ from; Apply tells of its arrival, activation
        // and focus.
        if (made) return;
        for (const auto& [bit, state] : kStates)
            if ((old.states & bit) != (node.states & bit))
                atk_object_notify_state_change(object, state, (node.states & bit) != 0);
        const bool top =
            node.role == plat::AccessibleRole::Frame || node.role == plat::AccessibleRole::Dialog;
        if (top && (old.states & plat::kAccActive) != (node.states & plat::kAccActive))
            g_signal_emit_by_name(object,
                                  (node.states & plat::kAccActive) ? "activate" : "deactivate");
        // The node's own rectangle may be unchanged while its place on the screen is not, when the
        // window has moved or the scale has changed.
        if (!(old.rect == node.rect) || !(was.onScreen == now.onScreen) || was.scale != now.scale) {
            AtkRectangle r{};
            atk_component_get_extents(ATK_COMPONENT(object), &r.x, &r.y, &r.width, &r.height,
                                      ATK_XY_SCREEN);
            g_signal_emit_by_name(object, "bounds-changed", &r);
        }
    }

    // Gives parent its new children, telling of each one that went and each that came.
    static void SetChildren(AtkObject* parent, std::vector<AtkObject*> children) {
        Entry& e = EntryOf(parent);
        // From the back, so that each index told is right for the list as listeners know it then.
        // With A, B, C, D becoming A, C, it tells of D at 3 and then B at 1.
        for (std::size_t i = e.children.size(); i-- > 0;) {
            AtkObject* child = e.children[i];
            if (std::find(children.begin(), children.end(), child) != children.end()) continue;
            e.children.erase(e.children.begin() + static_cast<std::ptrdiff_t>(i));
            g_signal_emit_by_name(parent, "children-changed::remove", static_cast<guint>(i), child);
            // After the signal, which carries the child and needs it alive.
            g_object_unref(child);
        }
        const std::vector<AtkObject*> kept = e.children;
        // The whole new list is in place before any addition is told, so the indices told match
        // what RefChild returns. Children in kept carry their reference over; only the others get
        // a new one below.
        e.children = children;
        for (std::size_t i = 0; i < children.size(); ++i) {
            EntryOf(children[i]).indexInParent = static_cast<int>(i);
            atk_object_set_parent(children[i], parent);
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (std::find(kept.begin(), kept.end(), children[i]) != kept.end()) continue;
            g_object_ref(children[i]);
            g_signal_emit_by_name(parent, "children-changed::add", static_cast<guint>(i),
                                  children[i]);
        }
    }

    void Apply(const std::shared_ptr<const Snapshot>& snapshot) {
        const Snapshot empty;
        // Holds the old snapshot alive, since was refers to it after shown_ is replaced.
        const std::shared_ptr<const Snapshot> previous = shown_;
        const Snapshot& was = previous ? *previous : empty;
        const auto& nodes = snapshot->tree.nodes;
        std::vector<AtkObject*> objects(nodes.size());
        std::vector<bool> made(nodes.size());
        std::map<std::string, AtkObject*> kept;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            bool m = false;
            objects[i] = ObjectFor(nodes[i].key, m);
            made[i] = m;
            kept.emplace(nodes[i].key, objects[i]);
        }
        // Must precede UpdateNode: the bounds it announces come from Extents, which reads the
        // scale and the origin from shown_.
        shown_ = snapshot;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            UpdateNode(objects[i], nodes[i], made[i], was, *snapshot);
        // Children from the top down: a new child is told of once its parent is in place.
        std::vector<AtkObject*> tops;
        for (int t : snapshot->tree.topLevel) tops.push_back(objects[static_cast<std::size_t>(t)]);
        SetChildren(root_, tops);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            std::vector<AtkObject*> children;
            for (int c : nodes[i].children)
                children.push_back(objects[static_cast<std::size_t>(c)]);
            SetChildren(objects[i], std::move(children));
        }
        // What went: its parent has let it go; it is defunct for any reader still holding it.
        for (auto& [key, object] : objects_) {
            if (kept.count(key)) continue;
            Entry& e = EntryOf(object);
            if (e.node.role == plat::AccessibleRole::Frame ||
                e.node.role == plat::AccessibleRole::Dialog)
                g_signal_emit_by_name(object, "destroy");
            // Set before the notice, so a listener that asks for the states finds DEFUNCT. The
            // map's reference goes last.
            e.defunct = true;
            atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
            g_object_unref(object);
        }
        // The old map, with pointers already released above, ends up in kept and is dropped
        // unread.
        objects_.swap(kept);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const bool top = nodes[i].parent < 0;
            if (made[i] && top) g_signal_emit_by_name(objects[i], "create");
            if (made[i] && top && (nodes[i].states & plat::kAccActive))
                g_signal_emit_by_name(objects[i], "activate");
        }
        const int focus = snapshot->tree.focus;
        const std::string focusKey = focus >= 0 ? nodes[static_cast<std::size_t>(focus)].key : "";
        // Compared by key, so a snapshot that leaves the focus where it was says nothing.
        if (focusKey != focusKey_ && focus >= 0) {
            AtkObject* object = objects[static_cast<std::size_t>(focus)];
            // UpdateNode has already announced the state for an object that existed before, but
            // not for a new one.
            if (made[static_cast<std::size_t>(focus)])
                atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
            // Readers of old hear the focus from the tracker, newer ones from the state.
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            atk_focus_tracker_notify(object);
            G_GNUC_END_IGNORE_DEPRECATIONS
        }
        focusKey_ = focusKey;
    }

    Program* program_;
    std::string appName_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable started_;
    bool startDone_ = false;
    bool startOk_ = false;
    bool stopping_ = false;
    // True from the queueing of an idle callback until it runs, so at most one ApplyLatest is
    // waiting.
    bool applyQueued_ = false;
    std::shared_ptr<const Snapshot> latest_;
    // The bridge's thread alone, past the start.
    GMainLoop* loop_ = nullptr;
    AtkObject* root_ = nullptr;
    std::map<std::string, AtkObject*> objects_;  // each holds a reference
    std::shared_ptr<const Snapshot> shown_;      // what the objects show
    std::string focusKey_;
};

AtkObject* GetRoot() {
    return theBridge ? theBridge->Root() : nullptr;
}

void Extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
             AtkCoordType coords) {
    const Entry& e = EntryOf(component);
    const Snapshot* s = theBridge ? theBridge->Shown() : nullptr;
    plat::Rect r = e.node.rect;
    if (!s || e.root || e.defunct) r = {};
    // Node rectangles are in desktop pixels at 1 x. With the origin at (100, 50), scale 2 and a
    // node at left 10, top 20, 30 wide, the result is x 120, y 90 and width 60.
    const plat::Point at = coords == ATK_XY_SCREEN ? s ? s->onScreen : plat::Point{}
                           : s ? s->inWindow
                                                   : plat::Point{};
    const int f = s ? s->scale : 1;
    // ATK lets a caller pass null for a value it does not want.
    if (x) *x = at.x + r.left * f;
    if (y) *y = at.y + r.top * f;
    if (width) *width = r.Width() * f;
    if (height) *height = r.Height() * f;
}

gboolean GrabFocus(AtkComponent* component) {
    const Entry& e = EntryOf(component);
    if (!theBridge || e.root || e.defunct || !(e.node.states & plat::kAccFocusable)) return FALSE;
    // Called on the bridge's thread, not the main one. TRUE means that the request was passed on,
    // not that the focus has moved.
    theBridge->Ask(Request::Focus, e.key);
    return TRUE;
}

gboolean DoAction(AtkAction* action, gint index) {
    const Entry& e = EntryOf(action);
    if (!theBridge || index != 0 || NActions(action) != 1) return FALSE;
    theBridge->Ask(Request::Press, e.key);
    return TRUE;
}

}  // namespace
}  // namespace sortaval::a11y

// C linkage and default visibility keep the name plain and exported, so it can be looked up in the
// opened library. The caller owns the returned bridge, and program must outlive it, as only the
// pointer is kept.
extern "C" __attribute__((visibility("default"))) sortaval::a11y::Bridge*
sortaval_start_accessibility_bridge(sortaval::a11y::Program* program, const char* appName) {
    auto bridge = std::make_unique<sortaval::a11y::AtkBridge>(program, appName);
    // On failure the unique_ptr destroys the bridge, which joins its thread before this returns.
    if (!bridge->Start()) return nullptr;
    return bridge.release();
}
