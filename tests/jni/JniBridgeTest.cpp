// Drives the JNI bridge against a real JVM. JniBridge_full runs with the complete Java test
// double, JniBridge_bare with a host class that lacks every method (each is its own ctest
// entry: a process can start only one JVM).
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/storage/UserDefaults.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "persistence/StoreTest.h"

namespace {

// Calls go from the game's functions through the bridge to a Java class, which records them, and
// callbacks come back the same way; the tests compare that record and the engine log with what
// they expect. startJvm() makes the VM on first use and keeps it in a static, so the tests of one
// process share it, and a failed start is remembered as null. SetUp then has to load the Java
// class before a bridge function is called, because that is what brings in the bridge library.
// Both environment variables read here must be set.
JavaVM* startJvm() {
    static JavaVM* vm = [] {
        std::string classPath =
            std::string("-Djava.class.path=") + std::getenv("LUMORA_JNI_CLASSES");
        std::string bridge = std::string("-Dlumora.bridge=") + std::getenv("LUMORA_JNI_BRIDGE");
        // The options point into the two strings above, which therefore have to live until the VM
        // is created. -Xcheck:jni makes the VM check how the bridge uses JNI.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>(bridge.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xmx64m"), nullptr},
                                  {const_cast<char*>("-XX:+UseSerialGC"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option this VM doesn't know makes creation fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

// The test's own calls into the double, each in a local frame of its own.
class Double {
public:
    // GetEnv only looks up the environment and attaches nothing, so a Double must be made and used
    // on a thread the VM already knows, here the one that created it.
    explicit Double(JavaVM* vm) { vm->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_4); }

    // Calls a static void method; false if it threw.
    bool call(const char* name, const char* signature = "()V", jboolean argument = JNI_FALSE) {
        // This thread doesn't return to Java, so local references would pile up for the whole run;
        // popping the frame releases them.
        env_->PushLocalFrame(8);
        jclass host = env_->FindClass("com/corvanta/lumora/Lumora");
        jmethodID method = host ? env_->GetStaticMethodID(host, name, signature) : nullptr;
        // Only "(Z)V" passes the argument on. Any other signature is called without arguments and
        // so has to be "()V".
        if (method && std::string(signature) == "(Z)V") {
            env_->CallStaticVoidMethod(host, method, argument);
        } else if (method) {
            env_->CallStaticVoidMethod(host, method);
        }
        // A class or method that isn't found also leaves an exception pending, so this covers the
        // lookups too. The answer is kept in `threw` because describing the exception clears it.
        bool threw = env_->ExceptionCheck();
        if (threw) env_->ExceptionDescribe();
        env_->PopLocalFrame(nullptr);
        return method && !threw;
    }

    // Takes what the double recorded since the last call (and loads the class, and with it the
    // bridge library, on first use).
    std::u16string journal() {
        env_->PushLocalFrame(8);
        std::u16string text;
        jclass host = env_->FindClass("com/corvanta/lumora/Lumora");
        jmethodID method =
            host ? env_->GetStaticMethodID(host, "takeJournal", "()Ljava/lang/String;") : nullptr;
        auto calls =
            method ? static_cast<jstring>(env_->CallStaticObjectMethod(host, method)) : nullptr;
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
        } else if (calls) {
            // The length counts UTF-16 units and the region is copied without a terminator, so an
            // emoji arrives as its surrogate pair, just as Java holds it. JNI's own modified UTF-8
            // would spell it differently.
            text.resize(static_cast<std::size_t>(env_->GetStringLength(calls)));
            env_->GetStringRegion(calls, 0, env_->GetStringLength(calls),
                                  reinterpret_cast<jchar*>(text.data()));
        }
        env_->PopLocalFrame(nullptr);
        return text;
    }

private:
    JNIEnv* env_ = nullptr;
};

// Both suites are this one fixture under two names; which Java class a process gets is decided by
// its class path, not here.
class JniBridgeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Player::purgeSharedPlayer();
        Achievement::purgeSharedManager();
        vm = startJvm();
        ASSERT_NE(vm, nullptr);
        host.emplace(vm);
        // The text is dropped: the call is there to load the class and to discard entries of an
        // earlier test. It has to come before the check of currentHost(), which is set when the
        // library loads.
        host->journal();
        ASSERT_NE(currentHost(), nullptr) << "the bridge's JNI_OnLoad did not run";
        // Last, so the log counts in a test start from zero whatever the setup logged.
        engine::clearLog();
    }
    void TearDown() override {
        // The singletons go before the store they belong to is taken down.
        Player::purgeSharedPlayer();
        Achievement::purgeSharedManager();
        StoreTest::TearDown();
    }

    JavaVM* vm = nullptr;
    // Optional because a Double needs the VM, which exists only once SetUp has run.
    std::optional<Double> host;
};

using JniBridge_full = JniBridgeTest;
using JniBridge_bare = JniBridgeTest;

void callEverything() {
    EXPECT_TRUE(facebook_IsSessionValidJNI());
    facebook_loginJNI();
    facebook_postScoreJNI(123456, 123456);
    facebook_showFriendListsJNI();
    facebook_showScoresJNI();
    facebook_showRequestsJNI();
    // Two- and four-byte UTF-8 sequences, é and an emoji, which must reach Java as proper UTF-16.
    facebook_sendRequestJNI("100004\xc3\xa9\xf0\x9f\x98\x80", 0);
    // The last byte isn't valid UTF-8; Java is expected to get U+FFFD in its place and the rest
    // unharmed.
    facebook_deleteRequestJNI("req-1_bad\xff");
    facebook_postToWallJNI(99, 0);
    rateAppJNI();
}

}  // namespace

TEST_F(JniBridge_full, JavaReceivesEveryCall) {
    callEverything();
    EXPECT_EQ(facebook_getScoresResponseJNI(),
              "{\"data\":[{\"user\":{\"name\":\"Zo\xc3\xab \xf0\x9f\x98\x80\",\"id\":\"7\"},"
              "\"score\":12}]}");
    EXPECT_EQ(facebook_getFriendListsResponseJNI(), "{\"data\":[]}");
    EXPECT_EQ(facebook_getRequestsResponseJNI(), "");  // Java answered null
    EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "1000042");
    // The journal keeps the order of the calls, so those in callEverything() and the four reads
    // above must stay in step with this text.
    EXPECT_EQ(host->journal(),
              u"facebook_IsSessionValid\n"
              u"facebook_login on main\n"
              u"facebook_postScore 123456 123456\n"
              u"facebook_showFriendLists\n"
              u"facebook_showScores\n"
              u"facebook_showRequests\n"
              u"facebook_sendRequest [100004\u00e9\U0001F600] 0\n"
              u"facebook_deleteRequest [req-1_bad\uFFFD]\n"
              u"facebook_postToWall 99 0\n"
              u"rateApp\n"
              u"facebook_getScoresResponse\n"
              u"facebook_getFriendListsResponse\n"
              u"facebook_getRequestsResponse\n"
              u"facebook_getCurrentUserUID\n");
    // Has to stand before openURLJNI(), whose exception puts such a line in the log.
    EXPECT_FALSE(engine::logContains("JNI:"));

    // A Java exception is logged and cleared; the next call works.
    openURLJNI();
    EXPECT_EQ(engine::logCount("JNI: exception in openURL, cleared"), 1);
    EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "1000042");
}

TEST_F(JniBridge_full, OtherThreadsAreAttachedForTheCallOnly) {
    std::string uid;
    // Starts as JNI_OK so that the check below can only pass if the worker really got another
    // answer.
    jint afterwards = JNI_OK;
    std::thread worker([&] {
        facebook_loginJNI();
        uid = facebook_getCurrentUserUIDJNI();
        JNIEnv* env = nullptr;
        // Asks for the thread's state without attaching it, so JNI_EDETACHED shows that the bridge
        // undid its own attachment.
        afterwards = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    });
    worker.join();
    EXPECT_EQ(uid, "1000042");
    EXPECT_EQ(afterwards, JNI_EDETACHED);
    EXPECT_EQ(host->journal(), u"facebook_login on lumora-native\nfacebook_getCurrentUserUID\n");
    // The main thread was attached before the bridge came into play, so the bridge must not detach
    // it after a call.
    JNIEnv* env = nullptr;
    EXPECT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4),
              JNI_OK);  // still attached
}

TEST_F(JniBridge_full, CallbacksSetTheFlagsAndPayTheRatingOnce) {
    hostScoresLoaded = hostFriendListsLoaded = hostRequestsLoaded = 0;
    ASSERT_TRUE(host->call("fireLoaded"));
    EXPECT_EQ(hostScoresLoaded.load(), 1);
    EXPECT_EQ(hostFriendListsLoaded.load(), 1);
    EXPECT_EQ(hostRequestsLoaded.load(), 1);

    hostScoresLoaded = hostFriendListsLoaded = hostRequestsLoaded = 0;
    Player* player = Player::sharedPlayer();
    player->coins = 250;
    ASSERT_TRUE(host->call("fireOnThread", "(Z)V", JNI_TRUE));
    EXPECT_EQ(hostScoresLoaded.load(), 1);
    EXPECT_EQ(hostFriendListsLoaded.load(), 1);
    EXPECT_EQ(hostRequestsLoaded.load(), 1);
    EXPECT_FALSE(player->isGameRated);  // nothing written off the main thread

    // The rating reported from the other thread waits until this job runs in a frame on the main
    // thread; only then are 10000 coins added to the 250.
    scheduleHostRequests();
    engine::Director::shared()->drawScene(1.0f / 60);  // the next frame
    EXPECT_TRUE(player->isGameRated);
    EXPECT_EQ(player->coins, 10250);
    {
        engine::UserDefaults other;  // a second connection sees only committed data
        ASSERT_TRUE(other.open(dir.path()));
        EXPECT_TRUE(other.getBool("isGameRated", false));
        EXPECT_EQ(other.getInt("coins", 0), 10250);
    }

    // A second report must leave the coins at 10250, not 20250.
    ASSERT_TRUE(host->call("fireOnThread", "(Z)V", JNI_TRUE));
    engine::Director::shared()->drawScene(1.0f / 60);
    EXPECT_EQ(player->coins, 10250);
    // Drops the scheduled job, which would otherwise live on in the shared Director after this
    // test.
    engine::Director::shared()->reset();
}

TEST_F(JniBridge_bare, MissingMethodsYieldFalseOrEmpty) {
    EXPECT_FALSE(facebook_IsSessionValidJNI());
    EXPECT_EQ(facebook_getScoresResponseJNI(), "");
    EXPECT_EQ(facebook_getFriendListsResponseJNI(), "");
    EXPECT_EQ(facebook_getRequestsResponseJNI(), "");
    EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "");
    facebook_loginJNI();
    facebook_postScoreJNI(1, 1);
    facebook_showFriendListsJNI();
    facebook_showScoresJNI();
    facebook_showRequestsJNI();
    facebook_sendRequestJNI("1", 0);
    facebook_deleteRequestJNI("r");
    facebook_postToWallJNI(1, 0);
    rateAppJNI();
    openURLJNI();
    // One line for each call: the five that return something and the ten that don't.
    EXPECT_EQ(engine::logCount("JNI: no method"), 15);
    EXPECT_EQ(
        engine::logCount("JNI: no method facebook_postScore(II)V on com/corvanta/lumora/Lumora"),
        1);
    // The lookup must fail just as quietly on a thread that the bridge attaches for the call; it
    // adds the sixteenth line.
    std::thread worker([] { EXPECT_EQ(facebook_getCurrentUserUIDJNI(), ""); });
    worker.join();
    EXPECT_EQ(engine::logCount("JNI: no method"), 16);
    EXPECT_EQ(host->journal(), u"");  // and the VM is still usable
}
