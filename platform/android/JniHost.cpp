// Strings cross as UTF-16 (NewString, GetStringRegion) rather than JNI's modified UTF-8, so
// names with characters outside the BMP reach the game as proper UTF-8, and bytes that are
// not UTF-8 become U+FFFD instead of upsetting the VM.
#include "platform/android/JniHost.h"

#include <string>

#include "engine/core/Log.h"
#include "host/HostBridge.h"

namespace {

// The calling thread's JNI environment for one call: attached (and detached again) only if
// the thread was not attached already, with a local frame that frees the call's references.
class JniScope {
public:
    // On any failure env_ ends up null, so callers need to test only env(). On success a local
    // frame is open, and the environment is valid on this thread alone.
    explicit JniScope(JavaVM* vm) : vm_(vm) {
        if (!vm_) return;
        // GetEnv answers JNI_EDETACHED for a thread the VM does not know yet. Attaching cures only
        // that; another error, such as an unsupported version, goes straight to the log below.
        jint rc = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_4);
        if (rc == JNI_EDETACHED) {
            JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("lumora-native"), nullptr};
            rc = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), &args);
            // Only a scope that did the attaching may detach: a thread that came from Java, or an
            // outer scope on the same thread, still needs its environment afterwards.
            attached_ = rc == JNI_OK;
        }
        if (rc != JNI_OK) {
            engine::log("JNI: cannot get an environment for this thread (%d)", rc);
            env_ = nullptr;
            return;
        }
        // A call below makes at most two references, the class and one string, so 8 leaves room. A
        // failed push leaves an exception pending and no frame to pop; detach() nulls env_, which
        // keeps the destructor from popping one.
        if (env_->PushLocalFrame(8) != JNI_OK) {
            env_->ExceptionClear();
            engine::log("JNI: no room for local references");
            detach();
        }
    }
    // The frame is popped before detaching because the environment is unusable afterwards.
    // References made during the call die here, so a result must already be a plain C++ value.
    ~JniScope() {
        if (!env_) return;
        env_->PopLocalFrame(nullptr);
        detach();
    }
    JniScope(const JniScope&) = delete;
    JniScope& operator=(const JniScope&) = delete;

    JNIEnv* env() const { return env_; }

private:
    void detach() {
        if (attached_) vm_->DetachCurrentThread();
        attached_ = false;
        env_ = nullptr;
    }

    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// Clears a pending Java exception; true (and one log line) when there was one.
bool clearedException(JNIEnv* env, const char* during) {
    // JNI forbids most calls while an exception is pending, so this has to run before the next
    // ordinary one.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::log("JNI: exception in %s, cleared", during);
    return true;
}

// Decodes one UTF-8 sequence at text[i]; its length in bytes, or 0 when it is not valid
// (overlong, a surrogate, beyond U+10FFFF, or cut short).
int decodeUtf8(const std::string& text, std::size_t i, char32_t& code) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 110 means two bytes, 1110 three, 11110 four. A
    // stray continuation byte (10xxxxxx) or a lead of 0xf8 and above matches none and gives 0.
    int length = lead < 0x80         ? 1
                 : (lead >> 5) == 6  ? 2
                 : (lead >> 4) == 14 ? 3
                 : (lead >> 3) == 30 ? 4
                                     : 0;
    if (length == 0 || i + length > text.size()) return 0;
    // The mask drops the length bits: for C3 A9, 0xc3 & 0x1f is 3, and the loop then makes (3 <<
    // 6) | 0x29 = 0xe9.
    code = length == 1 ? lead : lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3f);
    }
    // Indexed by length, the smallest code that needs that many bytes. C0 80 has length 2 but
    // decodes to 0, below 0x80, so it is refused as overlong.
    static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = code >= kSmallest[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return valid ? length : 0;
}

// Returns a local reference that lives until the enclosing JniScope ends, or null with an
// exception pending when the VM cannot make the string.
jstring toJava(JNIEnv* env, const std::string& text) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        int length = decodeUtf8(text, i, code);
        if (length == 0) {
            // Only one byte is skipped, so decoding picks up again at the next byte: E2 followed
            // by "a" gives U+FFFD and then "a", and the letter is not lost.
            units.push_back(u'\ufffd');
            ++i;
            continue;
        }
        // Codes beyond 16 bits become a surrogate pair. U+1F600 leaves 0xf600, whose upper ten
        // bits 0x3d give 0xd83d and whose lower ten bits 0x200 give 0xde00.
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xd800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xdc00 + (code & 0x3ff)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

// The reverse of toJava; a null reference becomes an empty string. No exception may be pending on
// entry, because the string functions are called without a check.
std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        // A high surrogate counts only with a low one right after it; the bounds test comes first
        // so that a high surrogate at the very end is not read past.
        if (code >= 0xd800 && code <= 0xdbff && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
            units[i + 1] <= 0xdfff) {
            // The ++i consumes the low half as well, so the loop does not meet it again as
            // unpaired. D83D DE00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600.
            code = 0x10000 + ((code - 0xd800) << 10) + (units[++i] - 0xdc00);
        } else if (code >= 0xd800 && code <= 0xdfff) {
            code = 0xfffd;  // an unpaired surrogate
        }
        // Each continuation byte carries six bits under the 10 prefix, and the lead byte takes
        // what remains: U+1F600 is written as F0 9F 98 80.
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
    return out;
}

}  // namespace

template <typename Result, typename Invoke>
Result JniHost::callStatic(const char* name, const char* signature, Result fallback,
                           Invoke invoke) {
    // Declared first so that it outlives the class reference and whatever invoke creates; both are
    // used only within this function.
    JniScope scope(vm_);
    JNIEnv* env = scope.env();
    if (!env) return fallback;
    jclass hostClass = env->FindClass(kHostClass);
    if (clearedException(env, kHostClass) || !hostClass) return fallback;
    jmethodID method = env->GetStaticMethodID(hostClass, name, signature);
    // A failed lookup leaves a Java error pending. It is cleared here directly so that the log
    // line can name the signature too, the usual cause of a mismatch.
    if (!method) {
        env->ExceptionClear();
        engine::log("JNI: no method %s%s on %s", name, signature, kHostClass);
        return fallback;
    }
    // invoke may return with an exception pending, but must make no further ordinary JNI calls
    // once there is one. Its result is then dropped in favour of the fallback.
    Result result = invoke(env, hostClass, method);
    return clearedException(env, name) ? fallback : result;
}

void JniHost::callVoid(const char* name) {
    // The bool exists only because callStatic must return something; it is discarded, so a caller
    // cannot tell a failed call from a completed one.
    callStatic(name, "()V", false, [](JNIEnv* env, jclass c, jmethodID m) {
        env->CallStaticVoidMethod(c, m);
        return true;
    });
}

std::string JniHost::callString(const char* name) {
    return callStatic(name, "()Ljava/lang/String;", std::string(),
                      [](JNIEnv* env, jclass c, jmethodID m) {
                          auto text = static_cast<jstring>(env->CallStaticObjectMethod(c, m));
                          // The check comes before fromJava, which would otherwise make JNI calls
                          // with the exception pending. callStatic then clears it and returns its
                          // own empty fallback.
                          return env->ExceptionCheck() ? std::string() : fromJava(env, text);
                      });
}

bool JniHost::isSessionValid() {
    return callStatic("facebook_IsSessionValid", "()Z", false,
                      [](JNIEnv* env, jclass c, jmethodID m) {
                          return env->CallStaticBooleanMethod(c, m) == JNI_TRUE;
                      });
}

void JniHost::login() {
    callVoid("facebook_login");
}

void JniHost::postScore(int score, int scoreAgain) {
    // The arguments travel as C varargs, so their number and types must agree with the signature
    // string; the compiler cannot check that.
    callStatic("facebook_postScore", "(II)V", false, [=](JNIEnv* env, jclass c, jmethodID m) {
        env->CallStaticVoidMethod(c, m, static_cast<jint>(score), static_cast<jint>(scoreAgain));
        return true;
    });
}

void JniHost::showFriendLists() {
    callVoid("facebook_showFriendLists");
}
void JniHost::showScores() {
    callVoid("facebook_showScores");
}
void JniHost::showRequests() {
    callVoid("facebook_showRequests");
}
std::string JniHost::getScoresResponse() {
    return callString("facebook_getScoresResponse");
}
std::string JniHost::getFriendListsResponse() {
    return callString("facebook_getFriendListsResponse");
}
std::string JniHost::getRequestsResponse() {
    return callString("facebook_getRequestsResponse");
}
std::string JniHost::getCurrentUserUID() {
    return callString("facebook_getCurrentUserUID");
}

void JniHost::sendRequest(const std::string& userId, int kind) {
    callStatic("facebook_sendRequest", "(Ljava/lang/String;I)V", false,
               [&](JNIEnv* env, jclass c, jmethodID m) {
                   jstring id = toJava(env, userId);
                   // When the string could not be made, the Java method is not called, and the
                   // pending exception is left for callStatic to clear and log.
                   if (id) env->CallStaticVoidMethod(c, m, id, static_cast<jint>(kind));
                   return true;
               });
}

void JniHost::deleteRequest(const std::string& requestId) {
    callStatic("facebook_deleteRequest", "(Ljava/lang/String;)V", false,
               [&](JNIEnv* env, jclass c, jmethodID m) {
                   jstring id = toJava(env, requestId);
                   if (id) env->CallStaticVoidMethod(c, m, id);
                   return true;
               });
}

void JniHost::postToWall(int score, int leaderboardType) {
    callStatic("facebook_postToWall", "(II)V", false, [=](JNIEnv* env, jclass c, jmethodID m) {
        env->CallStaticVoidMethod(c, m, static_cast<jint>(score),
                                  static_cast<jint>(leaderboardType));
        return true;
    });
}

void JniHost::rateApp() {
    callVoid("rateApp");
}
void JniHost::openURL() {
    callVoid("openURL");
}

// Entry points the JVM finds by name once the host has loaded this library.
extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Static, so the address given to setHost stays valid after this function returns.
    static JniHost host(vm);
    setHost(&host);
    return JNI_VERSION_1_4;
}

// The exported name spells out the Java package, class and method, so renaming any of them on one
// side breaks the link. The same holds for the callbacks below, which run on the thread Java calls
// from.
JNIEXPORT void JNICALL Java_com_corvanta_lumora_Lumora_appRated(JNIEnv*, jclass) {
    hostAppRated();
}

JNIEXPORT void JNICALL Java_com_corvanta_lumora_Lumora_fbOnLoadedScores(JNIEnv*, jclass) {
    hostLoadedScores();
}

JNIEXPORT void JNICALL Java_com_corvanta_lumora_Lumora_fbOnLoadedFriendLists(JNIEnv*, jclass) {
    hostLoadedFriendLists();
}

JNIEXPORT void JNICALL Java_com_corvanta_lumora_Lumora_fbOnLoadedRequests(JNIEnv*, jclass) {
    hostLoadedRequests();
}

}  // extern "C"
