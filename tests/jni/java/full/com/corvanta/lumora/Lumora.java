// Test double of the host activity's bridge class: records every call the game makes (with
// its arguments and the calling thread's name), answers with fixed documents, and raises the
// native callbacks on request, from the calling thread or from a new Java thread.
package com.corvanta.lumora;

public class Lumora {
    static {
        System.load(System.getProperty("lumora.bridge"));
    }

    private static final StringBuilder journal = new StringBuilder();

    private static synchronized void record(String call) {
        journal.append(call).append('\n');
    }

    public static synchronized String takeJournal() {
        String calls = journal.toString();
        journal.setLength(0);
        return calls;
    }

    public static boolean facebook_IsSessionValid() {
        record("facebook_IsSessionValid");
        return true;
    }

    public static void facebook_login() {
        record("facebook_login on " + Thread.currentThread().getName());
    }

    public static void facebook_postScore(int score, int again) {
        record("facebook_postScore " + score + " " + again);
    }

    public static void facebook_showFriendLists() {
        record("facebook_showFriendLists");
    }

    public static void facebook_showScores() {
        record("facebook_showScores");
    }

    public static void facebook_showRequests() {
        record("facebook_showRequests");
    }

    public static String facebook_getScoresResponse() {
        record("facebook_getScoresResponse");
        return "{\"data\":[{\"user\":{\"name\":\"Zo\u00eb \uD83D\uDE00\",\"id\":\"7\"},\"score\":12}]}";
    }

    public static String facebook_getFriendListsResponse() {
        record("facebook_getFriendListsResponse");
        return "{\"data\":[]}";
    }

    public static String facebook_getRequestsResponse() {
        record("facebook_getRequestsResponse");
        return null;
    }

    public static String facebook_getCurrentUserUID() {
        record("facebook_getCurrentUserUID");
        return "1000042";
    }

    public static void facebook_sendRequest(String userId, int kind) {
        record("facebook_sendRequest [" + userId + "] " + kind);
    }

    public static void facebook_deleteRequest(String requestId) {
        record("facebook_deleteRequest [" + requestId + "]");
    }

    public static void facebook_postToWall(int score, int type) {
        record("facebook_postToWall " + score + " " + type);
    }

    public static void rateApp() {
        record("rateApp");
    }

    public static void openURL() {
        record("openURL");
        throw new IllegalStateException("no browser in the test double");
    }

    static native void appRated();
    static native void fbOnLoadedScores();
    static native void fbOnLoadedFriendLists();
    static native void fbOnLoadedRequests();

    public static void fireLoaded() {
        fbOnLoadedScores();
        fbOnLoadedFriendLists();
        fbOnLoadedRequests();
    }

    public static void fireOnThread(final boolean rated) throws InterruptedException {
        Thread host = new Thread(() -> {
            if (rated) appRated();
            fireLoaded();
        }, "host-callbacks");
        host.start();
        host.join();
    }
}
