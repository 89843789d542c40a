#include <iomanip>
#include <set>
#include <sstream>

#include "app/Program.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "engine/view/MeshVisual.hpp"

namespace quendrel::app {
namespace {

std::string vec(Vec3 v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// The demo's finger: holds an on-screen control by name, as a player would.
class DemoFinger {
public:
    explicit DemoFinger(Runtime& runtime) : runtime_(runtime) {}
    bool press(const std::string& name) {
        for (TouchControl* c : runtime_.findComponents<TouchControl>())
            if (c->name == name && c->isActiveAndEnabled()) {
                Input::of(runtime_).touchDown(kFinger, c->rect(runtime_.screenSize()).center());
                down_ = true;
                return true;
            }
        return false;
    }
    void release() {
        if (down_) Input::of(runtime_).touchUp(kFinger, {0.f, 0.f});
        down_ = false;
    }

private:
    static constexpr std::int64_t kFinger = 9001;
    Runtime& runtime_;
    bool down_ = false;
};

}  // namespace

int runDemo(const AppOptions& given, std::ostream& out) {
    AppOptions options = given;
    options.headless = true;
    const int frames = options.frames > 0 ? options.frames : 600;
    auto runtime = makeRuntime(options, SoundOutput::Silent);
    loadFirstScene(*runtime, options);
    out << "Quendrel headless demo: " << frames << " frames of 1/60 s.\n";

    DemoFinger finger(*runtime);
    std::set<std::string> textsSeen;
    int lastScene = -2;
    bool driving = false;
    for (int f = 1; f <= frames && !runtime->quitRequested(); ++f) {
        // Hold the gas for the second and third seconds, then let go.
        if (f == 61) {
            driving = finger.press("Gas");
            out << (driving ? "  finger down on \"Gas\"\n" : "  no \"Gas\" control on screen to press\n");
        }
        if (f == 181 && driving) {
            finger.release();
            out << "  finger lifted from \"Gas\"\n";
        }
        runtime->runFrame(Program::kFixedFrame);

        if (runtime->loadedSceneIndex() != lastScene) {
            lastScene = runtime->loadedSceneIndex();
            out << "frame " << f << ": scene " << lastScene << " \"" << runtime->loadedSceneName() << "\" with "
                << runtime->objectCount() << " objects, " << runtime->findComponents<MeshVisual>().size() << " meshes, "
                << runtime->findComponents<UiElement>().size() << " screen elements\n";
        }
        for (Text* t : runtime->findComponents<Text>())
            if (t->isActiveAndEnabled() && !t->text.empty() && textsSeen.insert(t->text).second)
                out << "frame " << f << ": text on screen \"" << t->text << "\"\n";
        if (f % 60 == 0) {
            out << "t=" << f / 60 << "s";
            if (SceneObject* player = runtime->findWithTag("Player"))
                out << "  car in play at " << vec(player->position());
            if (Camera* camera = runtime->findComponent<Camera>())
                out << "  camera at " << vec(camera->object().position()) << " fov " << camera->fieldOfView;
            out << "  game time " << std::fixed << std::setprecision(2) << runtime->clock().gameTime() << "s\n";
            out.unsetf(std::ios::fixed);
        }
    }
    out << "Demo finished after " << runtime->clock().frame() << " frames.\n";
    return 0;
}

}  // namespace quendrel::app
