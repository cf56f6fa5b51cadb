// A window with a current GL 3.3 context for the drawing tests, made once per
// test program and torn down in the order the application uses: resources
// first, while the context still exists.
#pragma once

#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/render/ResourceManager.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace KV::test {

class GLTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        window = std::make_unique<KV::Window>();
        context = std::make_unique<KV::GLContext>();
        context->SetHandle(window->GetHandle());
        ASSERT_TRUE(context->Create());
    }

    static void TearDownTestSuite() {
        ResourceManager::Instance().Shutdown();
        context.reset();
        window.reset();
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(context && context->IsCreated());
        // A parameterised test's name holds a '/' ("Name/0"): flattened, so
        // that TearDown removes the whole folder, not just its last part.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() /
                 ("tessaril-render-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(folder);
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes the bytes into this test's temporary folder; returns the native path.
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::string WriteText(const std::string& name, const std::string& text) const {
        return WriteFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // The name by which the engine, resolving against the executable's folder,
    // finds a file of this test's folder, written with backslashes as asset names are.
    std::string AssetName(const std::string& file) const {
        std::string relative = std::filesystem::relative(folder / file, platform::ExecutableFolder()).string();
        for (char& c : relative)
            if (c == '/')
                c = '\\';
        return relative;
    }

    std::filesystem::path folder;
    static inline std::unique_ptr<KV::Window> window;
    static inline std::unique_ptr<KV::GLContext> context;
};

} // namespace KV::test
