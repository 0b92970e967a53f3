// Test double of a host class that has none of the methods the game calls: every call must
// come back empty-handed without leaving an exception behind.
package com.corvanta.lumora;

public class Lumora {
    static {
        System.load(System.getProperty("lumora.bridge"));
    }

    public static String takeJournal() {
        return "";
    }

    // Same name as a host method, other signature: must count as missing.
    public static void facebook_postScore(long score) {}
}
