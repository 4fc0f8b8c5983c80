<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>「我寧願活在自己那個小小的現實泡泡裡。」</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>今天建置，%1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>昨天建置，%1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>建置於 %1，%2 天前</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL 無法使用。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>執行於 </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform>，使用 %1 個執行緒。</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>關於...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>即時預覽</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>螢幕保護程式的動畫場景：柔和的球體漂浮著彼此交融，攝影機環繞著它們旋轉。</translation>
    </message>
</context>
</TS>
