<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>„Ich lebe lieber in meiner eigenen kleinen Blase meiner eigenen Wirklichkeit.“</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Heute erstellt, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Gestern erstellt, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Erstellt am %1, vor %2 Tag</numerusform>
            <numerusform>Erstellt am %1, vor %2 Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Läuft auf </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> mit %1 Thread.</numerusform>
            <numerusform> mit %1 Threads.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Live-Vorschau</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>Die bewegte Szene des Bildschirmschoners: weiche Kugeln, die treiben und ineinander verschmelzen, während die Kamera sie umkreist.</translation>
    </message>
</context>
</TS>
