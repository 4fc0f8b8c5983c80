<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>«أفضّل أن أعيش في فقاعتي الصغيرة، في واقعي الخاص.»</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>بُني اليوم، %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>بُني أمس، %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>بُني في %1، منذ %2 يوم</numerusform>
            <numerusform>بُني في %1، منذ %2 يوم</numerusform>
            <numerusform>بُني في %1، منذ %2 يوم</numerusform>
            <numerusform>بُني في %1، منذ %2 أيام</numerusform>
            <numerusform>بُني في %1، منذ %2 يومًا</numerusform>
            <numerusform>بُني في %1، منذ %2 يوم</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL غير متاح.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>يعمل على </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> باستخدام %1 خيط.</numerusform>
            <numerusform> باستخدام %1 خيط.</numerusform>
            <numerusform> باستخدام %1 خيط.</numerusform>
            <numerusform> باستخدام %1 خيوط.</numerusform>
            <numerusform> باستخدام %1 خيطًا.</numerusform>
            <numerusform> باستخدام %1 خيط.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>حول...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>معاينة حية</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>المشهد المتحرك لشاشة التوقف: كرات ناعمة تنجرف ويذوب بعضها في بعض بينما تدور الكاميرا حولها.</translation>
    </message>
</context>
</TS>
