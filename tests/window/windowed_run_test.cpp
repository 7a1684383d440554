#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Synth.h"
#include "window/AudioOutput.h"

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
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment +
                          " '" HUNT_EXE "' " + extra + " --data-dir '" + (dir_ / "data").string() +
                          "' --exec '" + (dir_ / "script").string() + "' --events '" +
                          (dir_ / "events").string() + "' 2> '" + (dir_ / "stderr").string() + "'";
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
  // Screenshots are written inside the game's data folder.
  fs::path picture(const char* name) const { return dir_ / "data" / name; }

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
    int x = static_cast<int>(fx * static_cast<float>(width - 1)),
        y = static_cast<int>(fy * static_cast<float>(height - 1));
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
  std::string script =
      "wait 2.5\nplay 2\nwait 1\nscreenshot " + picture("level.png").string() + "\nstate\nquit\n";
  ASSERT_EQ(run(script), 0) << slurp("stderr");
  std::string events = slurp("events");
  EXPECT_NE(events.find("\"command\":\"screenshot\",\"ok\":true"), std::string::npos) << events;
  EXPECT_NE(events.find("\"event\":\"scene\",\"index\":2"), std::string::npos);
  Image shot(picture("level.png"));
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
  std::string script = "wait 2.5\nplay 1\nwait 20\npress pause\nwait 0.5\nscreenshot " +
                       picture("ad.png").string() + "\nquit\n";
  // Long frames: the wait is for the ad's cool-down, not for anything drawn (a fifth of the frames).
  ASSERT_EQ(run(script, "SDL_VIDEODRIVER=offscreen", "--width 640 --height 360 --frame-time 0.25"), 0)
      << slurp("stderr");
  Image shot(picture("ad.png"));
  ASSERT_NE(shot.data, nullptr);
  for (float fy : {0.02f, 0.3f, 0.7f}) {  // the top row above the close button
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
                        "' --width 320 --height 180 --frame-time 0.05 --data-dir '" +
                        path("data").string() + "' --exec - --events '" + path("events").string() + "' 2> '" +
                        path("stderr").string() + "'";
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

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// An interstitial takes every click but its close "X" (a 48-pixel square 16 pixels in from the
// top-right corner): a click elsewhere leaves it up, a click on the X closes it, and the close runs
// what waited for it, here the pause panel's restart, which reloads the level.
TEST_F(WindowedRun, AClickOnTheInterstitialsCloseButtonEndsItAndOthersAreSwallowed) {
  // The X's centre: 48 pixels square 16 from the corner at 1280 x 720, scaled with the screen to half.
  const int x = 640 - 8 - 12, y = 8 + 12;
  std::string script =
      // The pause's own interstitial first, closed from the console; the restart's comes after the
      // cool-down that close began.
      "wait 2.5\nplay 1\nwait 1\npress pause\nwait 0.5\nads close\nwait 16\nads interstitial-seconds 600\n"
      "press restart\nwait 0.5\nscreenshot " +
      picture("ad.png").string() +
      "\nclick 320 180\nclick 200 300\nwait 0.5\n"
      "screenshot " +
      picture("still.png").string() + "\nclick " + std::to_string(x) + " " + std::to_string(y) +
      "\nwait 1\nscreenshot " + picture("after.png").string() + "\nquit\n";
  // Long frames: the waits are for the ad networks' clocks, not for anything drawn.
  ASSERT_EQ(run(script, "SDL_VIDEODRIVER=offscreen", "--width 640 --height 360 --frame-time 0.25"), 0)
      << slurp("stderr");
  const std::string events = slurp("events");
  const std::string scene = "\"event\":\"scene\",\"index\":2";
  EXPECT_EQ(count(events, "\"command\":\"click\",\"ok\":true"), 3u) << events;
  EXPECT_EQ(count(events, scene), 2u) << "the level, then its reload at the close";
  EXPECT_GT(events.rfind(scene),
            events.rfind("\"command\":\"screenshot\"", events.rfind("\"command\":\"click\"")))
      << "the reload came with the last click, after the screenshot that still showed the ad";

  Image ad(picture("ad.png")), still(picture("still.png")), after(picture("after.png"));
  ASSERT_NE(ad.data, nullptr);
  ASSERT_NE(still.data, nullptr);
  ASSERT_NE(after.data, nullptr);
  for (const Image* shot : {&ad, &still}) {
    for (float fy : {0.1f, 0.5f, 0.8f}) {
      for (float fx : {0.05f, 0.5f, 0.8f}) {
        const unsigned char* p = shot->at(fx, fy);
        EXPECT_LT(p[0] + p[1] + p[2], 3 * 40) << fx << "," << fy;  // the ad's dark cover
      }
    }
    // The X's light box, read near its corners (its letter is dark).
    for (int dx : {-9, 9}) {
      for (int dy : {-9, 9}) {
        const unsigned char* p = shot->data + ((y + dy) * shot->width + x + dx) * 3;
        EXPECT_GT(p[0] + p[1] + p[2], 3 * 180) << dx << "," << dy;
      }
    }
  }
  // The level again, no ad over it: its ground, green though dimmed under the level's help panel.
  const unsigned char* ground = after.at(0.5f, 0.95f);
  EXPECT_GT(ground[1], ground[0] + 5);
  EXPECT_GT(ground[1], ground[2] + 5);
  const unsigned char* corner = after.data + ((y - 20) * after.width + x - 20) * 3;
  EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 180);
}

TEST_F(WindowedRun, HeadlessScreenshotsHoldTheSoftwareFrame) {
  std::string script =
      "screenshot " + picture("x.png").string() + "\nscreenshot /nonexistent-folder/x.png\nquit\n";
  ASSERT_EQ(run(script, "", "--headless"), 0);
  std::string events = slurp("events");
  EXPECT_NE(events.find("\"command\":\"screenshot\",\"ok\":true"), std::string::npos) << events;
  EXPECT_NE(events.find("\"command\":\"screenshot\",\"ok\":false"), std::string::npos) << events;
  Image shot(picture("x.png"));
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

// The mix as SDL's file-writing audio driver recorded it: interleaved stereo floats.
std::vector<float> leftChannel(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> left;
  float frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
  return left;
}

// The clip of the last shot the state reports, e.g. "PistolShot".
std::string lastShotClip(const std::string& events) {
  const std::string key = "\"clip\":\"";
  std::string last;
  for (std::size_t at = events.find(key); at != std::string::npos; at = events.find(key, at + 1)) {
    const std::size_t begin = at + key.size();
    const std::string clip = events.substr(begin, events.find('"', begin) - begin);
    if (clip.size() > 4 && clip.compare(clip.size() - 4, 4, "Shot") == 0) last = clip;
  }
  return last;
}

// The best likeness (-1 to 1) of the clip with the recording, where a sound sets in after silence.
float bestMatch(const std::vector<float>& recording, const std::vector<float>& clip) {
  float best = 0.0f;
  double clipPower = 0.0;
  for (float c : clip) clipPower += static_cast<double>(c) * c;
  const std::size_t quiet = 480;  // 10 ms of silence before an onset
  std::size_t lastLoud = 0;
  for (std::size_t i = 0; i + clip.size() < recording.size(); ++i) {
    if (std::fabs(recording[i]) < 1e-3f) continue;
    const bool onset = i >= lastLoud + quiet;
    lastLoud = i;
    if (!onset) continue;
    for (std::size_t lag = i > 64 ? i - 64 : 0; lag <= i + 64; ++lag) {
      double both = 0.0, power = 0.0;
      for (std::size_t k = 0; k < clip.size(); ++k) {
        both += static_cast<double>(recording[lag + k]) * clip[k];
        power += static_cast<double>(recording[lag + k]) * recording[lag + k];
      }
      if (power > 0.0) best = std::max(best, static_cast<float>(both / std::sqrt(power * clipPower)));
    }
  }
  return best;
}

// A shot in the window is heard in the mix; with the menu's sound switch off, nothing is, though
// the shot is still reported. The clocks run in real time here, as the audio device's do.
TEST_F(WindowedRun, TheShotIsInTheRecordedMixAndTheSoundSwitchSilencesIt) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    const std::string recording = (dir_ / (soundOn ? "on.raw" : "off.raw")).string();
    // On the manual clock, so the switch is pressed in the menu however slowly a loaded machine draws
    // (on the real clock the loading screen could still be up at 2.5 s); the mix is still recorded at
    // the device's real pace, and the last wait leaves the shot's whole clip in it.
    std::string script = std::string("wait 2.5\n") + (soundOn ? "" : "press soundon\n") +
                         "play 0\nwait 3\nshoot\nwait 0.7\nshoot\nwait 0.7\nshoot\nwait 3\nstate\nquit\n";
    ASSERT_EQ(
        run(script, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + recording + "'",
            "--width 320 --height 180 --frame-time 0.016666"),
        0)
        << slurp("stderr");
    const std::string events = slurp("events");
    if (!soundOn) {
      ASSERT_NE(events.find("\"command\":\"press\",\"ok\":true,\"name\":\"soundon\""), std::string::npos)
          << events;
    }
    ASSERT_NE(events.find("\"command\":\"shoot\",\"ok\":true,\"slot\":1,\"fired\":true"), std::string::npos)
        << events;
    const std::string clip = lastShotClip(events);
    ASSERT_FALSE(clip.empty()) << "the state reports the shot's sound: " << events;
    std::vector<float> mix = leftChannel(recording);
    ASSERT_GT(mix.size(), 48000u) << "a second or more was recorded";
    float loudest = 0.0f;
    for (float s : mix) loudest = std::max(loudest, std::fabs(s));
    if (soundOn) {
      EXPECT_GT(loudest, 0.2f);
      EXPECT_LE(loudest, 1.0f);
      EXPECT_GT(bestMatch(mix, engine::synthesize(clip, engine::AudioOutput::kRate).samples), 0.9f) << clip;
    } else {
      EXPECT_EQ(loudest, 0.0f);
    }
  }
}

namespace {
bool near(const unsigned char* p, int r, int g, int b, int by) {
  return std::abs(p[0] - r) <= by && std::abs(p[1] - g) <= by && std::abs(p[2] - b) <= by;
}
}  // namespace

// The window shows the shop's pictures: the first card's light well holds its gun, drawn from the
// gun's mesh and uploaded as a texture.
TEST_F(WindowedRun, TheShopsCardsShowTheirGunsPicturesInTheWindow) {
  std::string script = "prefs set coins int 100000\nwait 2.5\npress shop\nframes 2\nscreenshot " +
                       picture("shop.png").string() + "\nquit\n";
  ASSERT_EQ(run(script, "SDL_VIDEODRIVER=offscreen", "--width 1280 --height 720 --frame-time 0.05"), 0)
      << slurp("stderr");
  Image shot(picture("shop.png"));
  ASSERT_NE(shot.data, nullptr);
  // The well's colour (content/MenuScene's kPictureWell) bounds the first card's picture, in the
  // leftmost card.
  constexpr int kWell[] = {158, 173, 163};
  int left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width / 7; ++x) {
      if (!near(shot.data + (y * shot.width + x) * 3, kWell[0], kWell[1], kWell[2], 3)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GT(right - left, 80) << "a well across the card";
  ASSERT_GT(bottom - top, 60);
  int gun = 0, all = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      ++all;
      gun += !near(shot.data + (y * shot.width + x) * 3, kWell[0], kWell[1], kWell[2], 40);
    }
  }
  EXPECT_GT(gun, all / 25) << "the gun's pixels in the well";
  EXPECT_LT(gun, all / 2) << "and the well round it";
}
