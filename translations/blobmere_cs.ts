<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>O aplikaci</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>„Raději žiju ve své vlastní malé bublině své vlastní reality.“</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Sestaveno dnes, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Sestaveno včera, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Sestaveno %1, před %2 dnem</numerusform>
            <numerusform>Sestaveno %1, před %2 dny</numerusform>
            <numerusform>Sestaveno %1, před %2 dny</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL není k dispozici.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Běží na </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> s %1 vláknem.</numerusform>
            <numerusform> s %1 vlákny.</numerusform>
            <numerusform> s %1 vlákny.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>O aplikaci...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Živý náhled</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>Animovaná scéna spořiče obrazovky: měkké koule, které plují a splývají jedna s druhou, zatímco kolem nich krouží kamera.</translation>
    </message>
</context>
</TS>
