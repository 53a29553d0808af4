<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:names="http://namespaces.os.uk/Open/Names/1.0" xmlns:gn="http://inspire.ec.europa.eu/schemas/gn/4.0" xmlns:xlink="http://www.w3.org/1999/xlink" gml:id="names">
<gml:featureMember><names:NamedPlace gml:id="osgb4000000074553704">
<gn:geometry><gml:Point gml:id="p1" srsName="urn:ogc:def:crs:EPSG::27700"><gml:pos>530123 180456</gml:pos></gml:Point></gn:geometry>
<gn:name><gn:GeographicalName><gn:spelling><gn:SpellingOfName><gn:text>Kings Cross</gn:text></gn:SpellingOfName></gn:spelling></gn:GeographicalName></gn:name>
<names:type xlink:title="populatedPlace"/>
<names:inPopulatedPlace xlink:title="London"/>
</names:NamedPlace></gml:featureMember>
<gml:featureMember><names:NamedPlace gml:id="place-2">
<gn:geometry><gml:Point gml:id="p2" srsName="urn:ogc:def:crs:EPSG::27700"><gml:pos>531000.5 181000.25</gml:pos></gml:Point></gn:geometry>
<gn:name><gn:GeographicalName><gn:spelling><gn:SpellingOfName><gn:text>Angel</gn:text></gn:SpellingOfName></gn:spelling></gn:GeographicalName></gn:name>
</names:NamedPlace></gml:featureMember>
</gml:FeatureCollection>
