#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the game's executable in a window on SDL's offscreen driver with a script, in a fresh
// folder, and reads back what it wrote.
class WindowedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hunt-window-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int run(const std::string& script, const std::string& environment = "SDL_VIDEODRIVER=offscreen",
          const std::string& extra = "--width 640 --height 360 --frame-time 0.05") {
    std::ofstream(dir_ / "script") << script;
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment + " '" HUNT_EXE "' " + extra +
                          " --data-dir '" + (dir_ / "data").string() + "' --exec '" + (dir_ / "script").string() +
                          "' --events '" + (dir_ / "events").string() + "' 2> '" + (dir_ / "stderr").string() + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string slurp(const char* name) const {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path path(const char* name) const { return dir_ / name; }

  fs::path dir_;
};

struct Image {
  int width = 0, height = 0;
  unsigned char* data = nullptr;
  explicit Image(const fs::path& file) {
    int channels = 0;
    data = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
  }
  ~Image() { stbi_image_free(data); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  const unsigned char* at(float fx, float fy) const {
    int x = static_cast<int>(fx * static_cast<float>(width - 1)), y = static_cast<int>(fy * static_cast<float>(height - 1));
    return data + (y * width + x) * 3;
  }
};

bool sky(const unsigned char* p) { return p[2] > p[0] + 15 && p[2] > 150; }
bool grass(const unsigned char* p) { return p[1] > p[0] && p[1] > p[2] + 20; }

TEST_F(WindowedRun, WithoutADisplayItSaysSoAndExitsWithTwo) {
  EXPECT_EQ(run("quit\n", ""), 2);
  EXPECT_NE(slurp("stderr").find("no display"), std::string::npos) << slurp("stderr");
  EXPECT_NE(slurp("stderr").find("--headless"), std::string::npos);
}

TEST_F(WindowedRun, AScriptPlaysALevelInTheWindowAndItsScreenshotShowsTheWorld) {
  std::string script = "wait 2.5\nplay 2\nwait 1\nscreenshot " + path("level.png").string() + "\nstate\nquit\n";
  ASSERT_EQ(run(script), 0) << slurp("stderr");
  std::string events = slurp("events");
  EXPECT_NE(events.find("\"command\":\"screenshot\",\"ok\":true"), std::string::npos) << events;
  EXPECT_NE(events.find("\"event\":\"scene\",\"index\":2"), std::string::npos);
  Image shot(path("level.png"));
  ASSERT_NE(shot.data, nullptr);
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 360);
  EXPECT_TRUE(sky(shot.at(0.5f, 0.2f)));  // under the kill counter's bar
  EXPECT_TRUE(grass(shot.at(0.5f, 0.95f)));
  const unsigned char* tick = shot.data + ((shot.height / 2) * shot.width + shot.width / 2 + 10) * 3;
  EXPECT_GT(tick[0] + tick[1] + tick[2], 3 * 230);  // the crosshair
}

// Pausing asks the mediator for a full-screen ad; while it plays it covers the whole window.
TEST_F(WindowedRun, AFullScreenAdCoversTheWindow) {
  std::string script = "wait 2.5\nplay 1\nwait 20\npress pause\nwait 0.5\nscreenshot " + path("ad.png").string() + "\nquit\n";
  ASSERT_EQ(run(script), 0) << slurp("stderr");
  Image shot(path("ad.png"));
  ASSERT_NE(shot.data, nullptr);
  for (float fy : {0.05f, 0.3f, 0.7f}) {
    for (float fx : {0.05f, 0.5f, 0.95f}) {
      const unsigned char* p = shot.at(fx, fy);
      EXPECT_LT(p[0] + p[1] + p[2], 3 * 40) << fx << "," << fy;  // the ad's dark cover, not the level
    }
  }
}

// Commands from a pipe whose writer says nothing yet: the window's frames go on meanwhile (the
// loading scene hands over to the menu by itself), and the lines run once they come.
TEST_F(WindowedRun, FramesGoOnWhileStandardInputHasNoLineYet) {
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen '" HUNT_EXE
                        "' --width 320 --height 180 --frame-time 0.05 --data-dir '" + path("data").string() +
                        "' --exec - --events '" + path("events").string() + "' 2> '" + path("stderr").string() + "'";
  std::FILE* in = ::popen(command.c_str(), "w");
  ASSERT_NE(in, nullptr);
  // Not a measure of time: a bound so that a window stuck on its first frame fails here.
  bool inMenu = false;
  for (int look = 0; look < 1800 && !inMenu; ++look) {
    inMenu = slurp("events").find("\"event\":\"scene\",\"index\":1") != std::string::npos;
    if (!inMenu) ::usleep(50 * 1000);
  }
  std::fputs("state\nquit\n", in);
  int status = ::pclose(in);
  EXPECT_TRUE(inMenu) << "no frame ran while the first line had not come: " << slurp("events");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp("stderr");
  std::string events = slurp("events");
  std::size_t state = events.find("\"command\":\"state\",\"ok\":true");
  ASSERT_NE(state, std::string::npos) << events;
  EXPECT_NE(events.find("\"scene\":1", state), std::string::npos) << "the state is the menu's";
  EXPECT_NE(events.find("\"event\":\"quit\"", state), std::string::npos);
}

TEST_F(WindowedRun, HeadlessScreenshotsHoldTheSoftwareFrame) {
  std::string script = "screenshot " + path("x.png").string() + "\nscreenshot /nonexistent-folder/x.png\nquit\n";
  ASSERT_EQ(run(script, "", "--headless"), 0);
  std::string events = slurp("events");
  EXPECT_NE(events.find("\"command\":\"screenshot\",\"ok\":true"), std::string::npos) << events;
  EXPECT_NE(events.find("\"command\":\"screenshot\",\"ok\":false"), std::string::npos) << events;
  Image shot(path("x.png"));
  ASSERT_NE(shot.data, nullptr);
}

// The window starts the same session as headless: the C key's capture is told on the stream,
// and its picture, of the window's size, lies under the data folder.
TEST_F(WindowedRun, TheCaptureKeyIsReportedOnTheStreamAsHeadless) {
  ASSERT_EQ(run("wait 1\nkey c\nwait 1\nquit\n"), 0) << slurp("stderr");
  std::string events = slurp("events");
  EXPECT_NE(events.find("\"event\":\"screenshot\""), std::string::npos) << events;
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(path("data") / "app" / "screenshots")) {
    Image shot(entry.path());
    ASSERT_NE(shot.data, nullptr) << entry.path();
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 360);
    ++pictures;
  }
  EXPECT_EQ(pictures, 1);
}

}  // namespace
