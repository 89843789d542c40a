// Usage: layer_check SOURCE_DIR
// Fails (exit 1) when an #include anywhere in SOURCE_DIR/src lands in a layer,
// or an engine folder, that the including file may not use; the build runs it
// before compiling the layers.
#include <exception>
#include <filesystem>
#include <iostream>

#include "IncludeRules.hpp"

int main(int argc, char** argv) {
    namespace lc = quendrel::layercheck;
    if (argc != 2) {
        std::cerr << "Usage: layer_check SOURCE_DIR\n";
        return 2;
    }
    const std::filesystem::path src = std::filesystem::path(argv[1]) / "src";
    try {
        const lc::Rules rules{lc::buildLayers(), lc::readEngineOrder(src / "engine" / "README.md")};
        const auto breaches = lc::checkTree(rules, src);
        for (const auto& b : breaches) std::cerr << b << "\n";
        if (!breaches.empty()) {
            std::cerr << breaches.size() << " include(s) cross the layers; see src/engine/README.md and "
                      << "the layer targets in CMakeLists.txt.\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "layer_check: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
