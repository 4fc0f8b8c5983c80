<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>«&#xa0;Je préfère vivre dans ma propre petite bulle, dans ma propre réalité.&#xa0;»</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Compilé aujourd’hui, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Compilé hier, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Compilé le %1, il y a %2 jour</numerusform>
            <numerusform>Compilé le %1, il y a %2 jours</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL n’est pas disponible.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Fonctionne sous </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> avec %1 fil d’exécution.</numerusform>
            <numerusform> avec %1 fils d’exécution.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Aperçu en direct</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>La scène animée de l’économiseur d’écran : des sphères douces qui dérivent et se fondent les unes dans les autres pendant que la caméra tourne autour d’elles.</translation>
    </message>
</context>
</TS>
